#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "mechanisms/mechanism_fixture.hpp"
#include "platform/render/lighting/light_2d.hpp"
#include "platform/render/lighting/soft_shadow.hpp"
#include "platform/render/render_service.hpp"

namespace crease::test {
namespace {

TEST(SoftShadow, FillsTheMovedOutlineAndFadesAcrossARimAroundItForEitherWinding) {
    const std::vector<Vec2> clockwise{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Vec2> counter{{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    const Vec2 offset{3, 4};
    const SDL_Color c{10, 20, 30, 200};
    for (const auto* outline : {&clockwise, &counter}) {
        std::vector<SDL_Vertex> v{{{9, 9}, {}, {}}};  // something already batched stays
        std::vector<int> idx{0};
        appendSoftShadow(*outline, offset, 2, c, false, v, idx);
        ASSERT_EQ(v.size(), 1 + 1 + 2 * outline->size());
        EXPECT_EQ(idx.size(), 1 + 9 * outline->size());
        EXPECT_EQ(v[1].position.x, 8);
        EXPECT_EQ(v[1].position.y, 9);
        for (std::size_t i = 0; i < outline->size(); ++i) {
            const SDL_Vertex& in = v[2 + 2 * i];
            const SDL_Vertex& out = v[3 + 2 * i];
            EXPECT_EQ(in.color.a, 200);
            EXPECT_EQ(out.color.a, 0);
            const Vec2 at = (*outline)[i] + offset;
            // The rim straddles the moved outline: half inside, half outside, at a corner on its diagonal.
            EXPECT_NEAR(std::hypot(in.position.x - at.x, in.position.y - at.y), std::sqrt(2.0f), 1e-3);
            EXPECT_LT(std::hypot(in.position.x - 8, in.position.y - 9), std::hypot(at.x - 8, at.y - 9));
            EXPECT_GT(std::hypot(out.position.x - 8, out.position.y - 9), std::hypot(at.x - 8, at.y - 9));
        }
        for (std::size_t i = 1; i < idx.size(); ++i) EXPECT_GE(idx[i], 1) << "indices are past the batch";
    }
    // Under an opaque piece only the far side is drawn: a band from the two edges turned away
    // from the light out to their moved copies, and the rims of those.
    for (const auto* outline : {&clockwise, &counter}) {
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        appendSoftShadow(*outline, offset, 2, c, true, v, idx);
        EXPECT_EQ(idx.size(), 2 * 12u);
        for (const int i : idx) {
            const SDL_FPoint p = v[static_cast<std::size_t>(i)].position;
            EXPECT_TRUE(p.x >= 9.99f || p.y >= 9.99f) << "a vertex at " << p.x << ", " << p.y;
        }
    }
    struct Nothing {
        const char* name;
        std::vector<Vec2> outline;
        Uint8 alpha;
    };
    for (const Nothing& n :
         {Nothing{"two points", {{0, 0}, {1, 1}}, 200}, Nothing{"no area", {{0, 0}, {1, 1}, {2, 2}}, 200},
          Nothing{"clear colour", clockwise, 0}}) {
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        appendSoftShadow(n.outline, {}, 2, {0, 0, 0, n.alpha}, false, v, idx);
        EXPECT_TRUE(v.empty() && idx.empty()) << n.name;
    }
}

using Lighting = MechanismTest;

TEST_F(Lighting, LightsThrowShadowsAwayFromThemFadingWithDistance) {
    scene(R"([{"name": "Lamp", "components": [{"type": "Light2D", "angle": -90, "shadowLength": 2}]},
              {"name": "Bulb", "position": [1, 0], "components": [
                  {"type": "Light2D", "kind": "Point", "lightHeight": 1.2, "range": 4}]}])");
    frames(1);
    const Light2D& lamp = get<Light2D>("/Lamp");
    const Light2D::Cast down = lamp.castAt({5, 5}, 0.2f);
    EXPECT_NEAR(down.offset.x, 0, 1e-5);
    EXPECT_NEAR(down.offset.y, -0.4f, 1e-5);
    EXPECT_EQ(down.strength, 1);

    const Light2D& bulb = get<Light2D>("/Bulb");
    const Light2D::Cast near = bulb.castAt({2, 0}, 0.2f), far = bulb.castAt({3, 0}, 0.2f);
    EXPECT_NEAR(near.offset.x, 0.2f, 1e-5) << "a piece 0.2 high, 1 away from a lamp 1.2 high";
    EXPECT_NEAR(near.offset.y, 0, 1e-5);
    EXPECT_NEAR(far.offset.x, 0.4f, 1e-5) << "longer farther away";
    EXPECT_LT(far.strength, near.strength);
    EXPECT_EQ(bulb.castAt({1, -4}, 0.2f).strength, 0) << "out of range";
    EXPECT_LT(bulb.castAt({1, 0.5f}, 10).offset.y, 10) << "a piece as high as the lamp still casts";
}

// A 2 x 1 block at the centre (pixels 568..712 by 324..396); the lamp throws its shadow 15 pixels
// right and down.
constexpr const char* kLitBlock = R"([%s
    {"name": "Block", "components": [
        {"type": "SpriteShapeController", "spriteShape": "shapes/ground.json",
         "points": [[-1, -0.5], [-1, 0.5], [1, 0.5], [1, -0.5]], "sortingOrder": 1},
        {"type": "ShadowCaster2D", "height": 0.3, "softness": 0.05, "color": "#000000ff"%s}]}])";

TEST_F(Lighting, APieceShadowsThePaperOnTheFarSideOfTheLampOnly) {
    struct Case {
        const char* name;
        const char* light;
        const char* caster;
        bool shadow;
    };
    const Case cases[] = {
        {"desk lamp", R"({"name": "Lamp", "components": [{"type": "Light2D", "angle": -45}]},)", "", true},
        {"caster turned off", R"({"name": "Lamp", "components": [{"type": "Light2D", "angle": -45}]},)",
         R"(, "castShadows": false)", false},
        {"lamp switched off",
         R"({"name": "Lamp", "active": false, "components": [{"type": "Light2D", "angle": -45}]},)", "",
         false},
        {"no light", "", "", false},
        {"point light up and left", R"({"name": "Bulb", "position": [-3, 3], "components": [
             {"type": "Light2D", "kind": "Point", "lightHeight": 2.5, "range": 20}]},)",
         "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char json[2048];
        std::snprintf(json, sizeof json, kLitBlock, c.light, c.caster);
        scene(json);
        frames(1);
        auto& render = runtime->requireService<RenderService>();
        render.drawFrame();
        const Color paper = render.pixel(100, 100), lit = render.pixel(560, 316),
                    shade = render.pixel(716, 402);
        EXPECT_NEAR(lit.r, paper.r, 0.01f) << "the side towards the light";
        if (c.shadow)
            EXPECT_LT(shade.r, paper.r - 0.2f);
        else
            EXPECT_NEAR(shade.r, paper.r, 0.01f);
        EXPECT_EQ(Log::errorCount(), 0);
    }
}

}  // namespace
}  // namespace crease::test
