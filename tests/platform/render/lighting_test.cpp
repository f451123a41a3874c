/*
 * Checks shadows at three levels: the vertices appendSoftShadow adds to a batch, the offset and
 * strength a Light2D casts for a point, and the pixels that reach a picture. The scene tests load
 * JSON, run one frame, then query components or draw. The last test draws each piece twice into a
 * SmallPicture, once by the component itself and once as triangles built in the test. Comparison
 * then boils the two pixel arrays down to amounts, a shift and a mean difference, which are held
 * to limits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mechanisms/mechanism_fixture.hpp"
#include "platform/render/lighting/light_2d.hpp"
#include "platform/render/lighting/shadow_caster_2d.hpp"
#include "platform/render/lighting/soft_shadow.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/polyline_stroke.hpp"
#include "platform/render/render_device.hpp"
#include "platform/render/render_service.hpp"

namespace crease::test {
namespace {

// The expected layout is one centre vertex, then an inner and an outer vertex for each corner.
// Nine indices a corner fit one triangle from the centre and two across the rim. With four
// corners, and one vertex and one index already batched, that makes 10 vertices and 37 indices.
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
        // The centre is the mean of the corners, (5, 5), moved by the offset (3, 4).
        EXPECT_EQ(v[1].position.x, 8);
        EXPECT_EQ(v[1].position.y, 9);
        for (std::size_t i = 0; i < outline->size(); ++i) {
            const SDL_Vertex& in = v[2 + 2 * i];
            const SDL_Vertex& out = v[3 + 2 * i];
            EXPECT_EQ(in.color.a, 200);
            EXPECT_EQ(out.color.a, 0);
            // A softness of 2 shifts each edge by 1 to either side, so a right-angled corner
            // shifts by 1 on both axes, a distance of sqrt(2). Corner (0, 0) moves to (3, 4), with
            // its inner vertex at (4, 5) and its outer one at (2, 3).
            const Vec2 at = (*outline)[i] + offset;
            // The rim straddles the moved outline: half inside, half outside, at a corner on its diagonal.
            EXPECT_NEAR(std::hypot(in.position.x - at.x, in.position.y - at.y), std::sqrt(2.0f), 1e-3);
            EXPECT_LT(std::hypot(in.position.x - 8, in.position.y - 9), std::hypot(at.x - 8, at.y - 9));
            EXPECT_GT(std::hypot(out.position.x - 8, out.position.y - 9), std::hypot(at.x - 8, at.y - 9));
        }
        // Starts at 1 because idx[0] is the caller's own index. The rest must count from the
        // vertices already in the batch, or they would pick up the vertex at (9, 9).
        for (std::size_t i = 1; i < idx.size(); ++i) EXPECT_GE(idx[i], 1) << "indices are past the batch";
    }
    // Under an opaque piece only the far side is drawn: a band from the two edges turned away
    // from the light out to their moved copies, and the rims of those.
    for (const auto* outline : {&clockwise, &counter}) {
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        appendSoftShadow(*outline, offset, 2, c, true, v, idx);
        // The offset points to larger x and y, so the far edges are those at x = 10 and y = 10.
        // Each takes 12 indices, two triangles for the band and two for the rim.
        EXPECT_EQ(idx.size(), 2 * 12u);
        // Going through the indices tests just the vertices that get drawn. The 0.01 below 10
        // allows for rounding.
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
    // The second outline has three points but no area, so counting points is not enough to refuse
    // it.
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
    // The offset is the height times shadowLength, 0.2 * 2 = 0.4, along the light's angle, and -90
    // degrees points straight down.
    const Light2D::Cast down = lamp.castAt({5, 5}, 0.2f);
    EXPECT_NEAR(down.offset.x, 0, 1e-5);
    EXPECT_NEAR(down.offset.y, -0.4f, 1e-5);
    EXPECT_EQ(down.strength, 1);

    const Light2D& bulb = get<Light2D>("/Bulb");
    // By similar triangles the offset is distance * height / (lamp height - height). At distance 1
    // that is 1 * 0.2 / (1.2 - 0.2) = 0.2, and at distance 2 it is 0.4.
    const Light2D::Cast near = bulb.castAt({2, 0}, 0.2f), far = bulb.castAt({3, 0}, 0.2f);
    EXPECT_NEAR(near.offset.x, 0.2f, 1e-5) << "a piece 0.2 high, 1 away from a lamp 1.2 high";
    EXPECT_NEAR(near.offset.y, 0, 1e-5);
    EXPECT_NEAR(far.offset.x, 0.4f, 1e-5) << "longer farther away";
    EXPECT_LT(far.strength, near.strength);
    // The point is exactly 4 from the bulb at (1, 0), so the range itself already counts as out.
    EXPECT_EQ(bulb.castAt({1, -4}, 0.2f).strength, 0) << "out of range";
    // Here the divisor would be 1.2 - 10, below zero, so the plain formula does not hold and the
    // offset has to be limited some other way.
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
    // The two texts fill the two gaps in kLitBlock. A light brings its trailing comma and a caster
    // setting its leading one, so either can be left out and the JSON stays valid.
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
        // The scene text is itself the format string, so a literal percent sign added to it would
        // have to be doubled.
        std::snprintf(json, sizeof json, kLitBlock, c.light, c.caster);
        scene(json);
        frames(1);
        auto& render = runtime->requireService<RenderService>();
        render.drawFrame();
        // The lit sample lies 8 pixels up and left of the block's corner at (568, 324). The shade
        // sample lies 4 right and 6 below the opposite corner (712, 396), well within the 15
        // pixels the shadow is thrown. The paper sample is far from both.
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

// A 160 x 120 picture on the software renderer, 72 pixels a unit with the world's origin at its
// centre: on paper, or clear as the fold's picture of the sheet starts.
class SmallPicture {
public:
    explicit SmallPicture(bool clear) : clear_(clear) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        // A failed surface leaves the renderer null as well, so the one check below covers both
        // failures.
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_ == nullptr) throw std::runtime_error(SDL_GetError());
        device_ = std::make_unique<RenderDevice>(renderer_);
        if (clear)
            target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth,
                                        kHeight);
        view.width = kWidth;
        view.height = kHeight;
        // Half the width at 72 pixels a unit: 160 / (2 * 72) is about 1.11 units on either side of
        // the origin.
        view.halfWidth = kWidth / 144.0f;
        view.halfHeight = kHeight / 144.0f;
    }
    // Goes in reverse order of creation: the device works on the renderer, the texture belongs to
    // the renderer, and the software renderer draws into the surface.
    ~SmallPicture() {
        device_.reset();
        if (target_) SDL_DestroyTexture(target_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    // Cleared, drawn on, and read back.
    std::vector<std::uint32_t> draw(const std::function<void(RenderDevice&)>& what) {
        device_->begin(target_, clear_ ? Color{0, 0, 0, 0} : Color{0.96f, 0.94f, 0.88f, 1});
        // Makes the touched area cover just what the callback draws, not an earlier picture from
        // the same device.
        device_->resetTouched();
        what(*device_);
        // Batched geometry has to reach the target before the pixels are read, or it would be
        // missing from them.
        device_->flush();
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth * kHeight));
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), kWidth * 4);
        return pixels;
    }

    static constexpr int kWidth = 160, kHeight = 120;
    View view;

private:
    bool clear_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    std::unique_ptr<RenderDevice> device_;
};

// Counts the edges crossed by a ray from p towards larger x; an odd count means inside. In a
// square from (0, 0) to (10, 10), the point (5, 5) crosses just the edge at x = 10. Comparing both
// ends with the same strict test counts a shared corner once and skips level edges, so the
// division never meets a zero.
bool inside(const std::vector<Vec2>& outline, Vec2 p) {
    bool in = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Vec2 a = outline[i], b = outline[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Channel 0 is the lowest byte, blue in ARGB8888, and 3 is alpha. For example, channel(0xFF102030,
// 1) is 0x20, or 32.
int channel(std::uint32_t pixel, int c) { return static_cast<int>((pixel >> (8 * c)) & 0xFF); }

// How two pictures of one thing differ from each other and from the background: how much
// each changes it, where, and by how much they differ where either changes it.
struct Comparison {
    // The ink sums are absolute channel differences from the background over the whole picture;
    // meanDifference is in levels of 255 a channel.
    double ink = 0, otherInk = 0, meanDifference = 0;
    // How far the ink's centre in the first picture lies right of and below that in the second, in
    // pixels. Both stay 0 when either picture is blank.
    double dx = 0, dy = 0;

    // Both arrays must hold rows of SmallPicture::kWidth pixels, and b must be at least as long as
    // a.
    Comparison(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
               std::uint32_t background) {
        double ax = 0, ay = 0, bx = 0, by = 0, differences = 0;
        int changed = 0;
        for (std::size_t i = 0; i < a.size(); ++i) {
            int inkA = 0, inkB = 0, apart = 0;
            for (int c = 0; c < 4; ++c) {
                inkA += std::abs(channel(a[i], c) - channel(background, c));
                inkB += std::abs(channel(b[i], c) - channel(background, c));
                apart += std::abs(channel(a[i], c) - channel(b[i], c));
            }
            const double x = static_cast<double>(i % SmallPicture::kWidth),
                         y = static_cast<double>(i / SmallPicture::kWidth);
            ink += inkA;
            otherInk += inkB;
            ax += inkA * x;
            ay += inkA * y;
            bx += inkB * x;
            by += inkB * y;
            // Averaging over changed pixels alone keeps a large empty background from hiding a
            // difference. A pixel 8 levels apart in one channel of four adds 2.
            if (inkA > 0 || inkB > 0) {
                ++changed;
                differences += apart / 4.0;
            }
        }
        meanDifference = changed > 0 ? differences / changed : 0;
        if (ink > 0 && otherInk > 0) {
            dx = ax / ink - bx / otherInk;
            dy = ay / ink - by / otherInk;
        }
    }
};

// On the software renderer a soft shadow and a pencil line are one copy of a mask worked out on
// the CPU; a GPU draws them as blended triangles. Both ways give the same picture to the eye:
// as much shadow or line, in the same place, differing little pixel by pixel, on paper and on
// the fold's clear picture (where it is held premultiplied), and all of it inside what the
// device was told was drawn.
TEST_F(Lighting, ShadowsAndLinesFromAMaskMatchTheirTriangles) {
    struct Case {
        const char* name;
        const char* object;
        bool clear;
        // The limit on the mean difference. A doodle's line is just 0.05 * 72 = 3.6 pixels wide,
        // so its edge pixels weigh heavily and it is allowed far more than the faint, soft
        // shadows.
        double meanDifference;
    };
    const char* lamp = R"({"name": "Lamp", "components": [{"type": "Light2D"}]},)";
    // One outline serves as the shape of a shadow and the positions of a line, so both ways of
    // drawing are tried on the same concave form.
    const std::string doodle = R"([[-0.6, 0.05], [-0.45, 0.3], [-0.1, 0.38], [0.3, 0.33], [0.55, 0.15],
        [0.62, -0.1], [0.4, -0.3], [0.05, -0.36], [-0.1, -0.2], [-0.3, -0.33], [-0.55, -0.22], [-0.66, -0.08]])";
    const std::string doodleShadow = R"({"type": "ShadowCaster2D", "height": 0.07, "softness": 0.12,
        "color": "#4a3b2a1a", "opaque": false, "shape": )" +
                                     doodle + "}";
    const std::string doodleLine = R"({"type": "LineRenderer", "useWorldSpace": false, "loop": true,
        "width": 0.05, "color": "#6f9cc4c8", "positions": )" +
                                   doodle + "}";
    const std::string wheel = R"({"type": "ShadowCaster2D", "height": 0.16, "opaque": false, "shape":
        [[-0.4, 0], [-0.28, 0.28], [0, 0.4], [0.28, 0.28], [0.4, 0], [0.28, -0.28], [0, -0.4], [-0.28, -0.28]]})";
    const std::string block = R"({"type": "ShadowCaster2D", "color": "#4a382999", "shape":
        [[-0.7, -0.3], [0.5, -0.3], [0.5, 0.25], [-0.7, 0.25]]})";
    const std::string zigzag = R"({"type": "LineRenderer", "width": 0.1, "color": "#2b2b2bff",
        "positions": [[-0.9, -0.5], [-0.4, 0.4], [0.1, -0.3], [0.5, 0.5], [0.95, 0.45]]})";
    const Case cases[] = {
        {"a doodle's shadow", doodleShadow.c_str(), false, 2.5},
        {"a doodle's shadow on the clear picture", doodleShadow.c_str(), true, 2.5},
        {"a turned wheel's shadow", wheel.c_str(), false, 2.5},
        {"a dark opaque block's shadow", block.c_str(), false, 9},
        {"the opaque block's shadow on the clear picture", block.c_str(), true, 9},
        {"a doodle's pencil loop", doodleLine.c_str(), false, 16},
        {"a doodle's pencil loop on the clear picture", doodleLine.c_str(), true, 40},
        {"an open line with sharp turns", zigzag.c_str(), false, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Text past the buffer is cut off, which would leave broken JSON, so a longer shape needs
        // a larger buffer.
        char json[2048];
        std::snprintf(json, sizeof json, R"([%s {"name": "Piece", "rotation": 20, "components": [%s]}])",
                      lamp, c.object);
        scene(json);
        frames(1);
        SmallPicture picture(c.clear);
        const View& view = picture.view;
        GameObject& piece = find("/Piece");
        // A piece has either a caster or a line. The casts give both branches the common base type
        // that the conditional expression needs.
        Renderable& drawn = piece.getComponent<ShadowCaster2D>()
                                ? static_cast<Renderable&>(get<ShadowCaster2D>("/Piece"))
                                : static_cast<Renderable&>(get<LineRenderer>("/Piece"));
        SDL_Rect touched{};
        // Here the component draws itself. The touched area is copied inside the callback because
        // the next draw() resets it.
        const std::vector<std::uint32_t> masked = picture.draw([&](RenderDevice& device) {
            drawn.draw(device, view);
            touched = device.touched();
        });
        // The same as triangles, as the GPU draws it.
        const Affine2 m = piece.transform().worldMatrix();
        // Filled while the triangles are drawn and used again below as the outline of an opaque
        // piece, so that drawing has to come first.
        std::vector<Vec2> pixels;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        PolylineStroke stroke;
        const std::vector<std::uint32_t> triangles = picture.draw([&](RenderDevice& device) {
            if (auto* caster = piece.getComponent<ShadowCaster2D>()) {
                // The light is asked at the mean of the corners in world space, which need not be
                // the object's own position.
                Vec2 centre;
                for (Vec2 p : caster->outline()) {
                    centre += m.apply(p) / static_cast<float>(caster->outline().size());
                    pixels.push_back(view.toPixels(m.apply(p)));
                }
                const Light2D::Cast cast = get<Light2D>("/Lamp").castAt(centre, caster->height);
                SDL_Color color = toSdl(caster->color);
                // A weaker cast fades the shadow through its alpha alone; the colour stays.
                color.a = static_cast<Uint8>(std::lround(color.a * cast.strength));
                // The cast is in world units with y up and the picture has y down, hence the
                // flipped sign and the scale. The rim is at least one pixel wide; a softness of
                // 0.12 gives 0.12 * 72 = 8.64 pixels.
                appendSoftShadow(pixels, Vec2{cast.offset.x, -cast.offset.y} * view.pixelsPerUnit(),
                                 std::max(1.0f, caster->softness * view.pixelsPerUnit()), color,
                                 caster->opaque, vertices, indices);
                device.triangles(device.white(), vertices.data(), static_cast<int>(vertices.size()),
                                 indices.data(), static_cast<int>(indices.size()));
            } else {
                const LineRenderer& line = get<LineRenderer>("/Piece");
                // World-space positions are used as they are, while local ones go through the
                // piece's matrix and so take on its 20 degree turn.
                const Affine2 space = line.useWorldSpace ? Affine2{} : m;
                for (int i = 0; i < line.positionCount(); ++i)
                    pixels.push_back(view.toPixels(space.apply(line.getPosition(i).xy())));
                stroke.stroke(device, pixels, line.width * view.pixelsPerUnit(), toSdl(line.color),
                              line.loop);
            }
        });
        // Reading the paper back from the top left pixel gives the exact bytes it was stored as.
        // It relies on no piece reaching that corner.
        const std::uint32_t background = c.clear ? 0u : masked[0];
        // What an opaque piece hides of its shadow is no matter: it is left out.
        std::vector<std::uint32_t> seenMasked = masked, seenTriangles = triangles;
        // Setting the pixel to the background in both pictures removes it from every sum, since
        // neither then has ink there.
        if (auto* caster = piece.getComponent<ShadowCaster2D>(); caster && caster->opaque)
            for (std::size_t i = 0; i < masked.size(); ++i) {
                // Tests the middle of the pixel: index 165 is column 5 of row 1, so p is (5.5,
                // 1.5).
                const Vec2 p{static_cast<float>(i % SmallPicture::kWidth) + 0.5f,
                             static_cast<float>(i / SmallPicture::kWidth) + 0.5f};
                if (inside(pixels, p)) seenMasked[i] = seenTriangles[i] = background;
            }
        // The mask's picture goes first, so ink belongs to the mask and otherInk to the triangles.
        const Comparison compared(seenMasked, seenTriangles, background);
        // Two blank pictures would pass the checks on place and mean difference, where everything
        // stays 0; this one stops them.
        EXPECT_GT(compared.otherInk, 2000) << "something was drawn";
        // Light shadows change the paper by a few levels, where rounding alone makes a tenth.
        EXPECT_NEAR(compared.ink / compared.otherInk, 1, 0.15) << "as much of it";
        // The software renderer's triangles sit up to a pixel up and left of their corners.
        EXPECT_NEAR(compared.dx, 0, 1) << "in the same place";
        EXPECT_NEAR(compared.dy, 0, 1) << "in the same place";
        EXPECT_LT(compared.meanDifference, c.meanDifference);
        // Uses the untouched masked pixels, so what lies under an opaque piece counts here too.
        // One pixel that differs from the background outside the touched rectangle is enough to
        // fail.
        int outside = 0;
        for (int y = 0; y < SmallPicture::kHeight; ++y)
            for (int x = 0; x < SmallPicture::kWidth; ++x) {
                const SDL_Point p{x, y};
                outside += masked[static_cast<std::size_t>(y * SmallPicture::kWidth + x)] != background &&
                           !SDL_PointInRect(&p, &touched);
            }
        EXPECT_EQ(outside, 0) << "drawn outside what the device was told";
    }
    EXPECT_EQ(Log::errorCount(), 0);
}

}  // namespace
}  // namespace crease::test
