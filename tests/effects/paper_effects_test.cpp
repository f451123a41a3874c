/*
 * Runs the page curl and the wobbling outline on rigs built as JSON text, then a whole scene of
 * moving effects with reduced motion off and on. Curl results are compared with angles worked out
 * from the flap's position. Wobbles are random, so they are seeded and held to bounds: the length
 * of a step, the drift from the start, and line and shadow matching the collider's path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/camera_shake.hpp"
#include "effects/poly_wobbler.hpp"
#include "mechanisms/mechanism_fixture.hpp"
#include "platform/animation/animator.hpp"
#include "platform/base/random.hpp"
#include "platform/physics/polygon_collider.hpp"
#include "platform/render/lighting/shadow_caster_2d.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/sprite_shape_controller.hpp"
#include "state/game_state.hpp"

namespace crease::test {
namespace {

using PaperEffects = MechanismTest;

float distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The rig starts away from its hold and turned, so that each case also sees it put back.
std::string curlRig(Vec2 flap) {
    // The position of the flap is the one thing that varies. Front, mask and gradient start at
    // different angles (7, 5 and 9), so a part left alone can be told from one that was turned.
    return R"([{"name": "Curl", "position": [3, 1], "rotation": 30, "components": [
                 {"type": "CurlEf", "_Front": "/Curl/Front", "_Mask": "/Curl/Mask", "_GradOutter": "/Curl/Grad"}],
               "children": [{"name": "Front", "position": [)" +
           std::to_string(flap.x) + ", " + std::to_string(flap.y) + R"(], "rotation": 7},
                            {"name": "Mask", "position": [0.3, 0.2], "rotation": 5},
                            {"name": "Grad", "position": [0.1, 0.4], "rotation": 9}]}])";
}

TEST_F(PaperEffects, ThePageCurlFoldsTheFlapOnlyWhenItLiesUpAndRightOfTheRoot) {
    // The place the curl puts its root, whatever position the scene gave it.
    const Vec2 hold{-2.4f, -4.7f};
    struct Case {
        Vec2 flap;
        bool folds;
    };
    // Both coordinates must be above zero. A flap exactly on an axis, (1, 0) or (0, 1), does not
    // fold.
    for (const Case c : {Case{{1, 1}, true}, Case{{2, 0.5f}, true}, Case{{-1, 1}, false}, Case{{1, 0}, false},
                         Case{{0, 1}, false}, Case{{1, -1}, false}}) {
        SCOPED_TRACE(testing::Message() << "flap at " << c.flap.x << ", " << c.flap.y);
        scene(curlRig(c.flap).c_str());
        frames(1);
        const Transform& root = find("/Curl").transform();
        EXPECT_NEAR(root.position().x, hold.x, 1e-5);
        EXPECT_NEAR(root.position().y, hold.y, 1e-5);
        EXPECT_NEAR(root.rotation(), 0, 1e-5);
        const Transform& front = find("/Curl/Front").transform();
        const Transform& mask = find("/Curl/Mask").transform();
        const Transform& grad = find("/Curl/Grad").transform();
        // The root has been put back even here; only the parts keep the angles and places of the
        // scene.
        if (!c.folds) {
            EXPECT_FLOAT_EQ(front.localRotation(), 7);
            EXPECT_FLOAT_EQ(mask.localRotation(), 5);
            EXPECT_FLOAT_EQ(grad.localRotation(), 9);
            EXPECT_NEAR(mask.localPosition().x, 0.3f, 1e-5);
            continue;
        }
        // Twice the angle between the flap's direction and straight up, turned clockwise. A flap
        // at (2, 0.5) lies at about 14 degrees, so the front turns by (90 - 14) * -2, about -152,
        // the mask by -76 and the gradient by 14.
        const float r = (90 - std::atan2(c.flap.y, c.flap.x) * kRadToDeg) * -2;
        EXPECT_NEAR(front.localRotation(), r, 1e-3);
        EXPECT_NEAR(mask.localRotation(), r / 2, 1e-3);
        EXPECT_NEAR(grad.localRotation(), r / 2 + 90, 1e-3);
        // Mask and gradient sit halfway between root and flap. The root is unrotated at its hold,
        // so half of the flap's local position can be added directly: (1, 1) gives (-1.9, -4.2).
        EXPECT_NEAR(mask.position().x, hold.x + c.flap.x / 2, 1e-4);
        EXPECT_NEAR(mask.position().y, hold.y + c.flap.y / 2, 1e-4);
        EXPECT_NEAR(grad.position().x, mask.position().x, 1e-4);
        EXPECT_NEAR(grad.position().y, mask.position().y, 1e-4);
    }
    // The case the rig is drawn for: a corner pulled along the diagonal turns by a right angle.
    scene(curlRig({1, 1}).c_str());
    frames(1);
    EXPECT_NEAR(find("/Curl/Front").transform().localRotation(), -90, 1e-3);
    EXPECT_NEAR(find("/Curl/Mask").transform().localRotation(), -45, 1e-3);
    EXPECT_NEAR(find("/Curl/Grad").transform().localRotation(), 45, 1e-3);
}

// A format string: the %s takes further fields for the wobbler. Being in local space, the line can
// be compared with the collider's path point by point, although the object stands at (1, 2).
constexpr const char* kWobbler = R"([{"name": "Doodle", "position": [1, 2], "components": [
    {"type": "PolygonCollider", "isTrigger": true, "collidesWith": [],
     "paths": [[[-0.5, -0.4], [0.6, -0.5], [0.5, 0.5], [-0.4, 0.6]]]},
    {"type": "LineRenderer", "useWorldSpace": false, "loop": true},
    {"type": "ShadowCaster2D"}, {"type": "PolyWobbler"%s}]}])";

// The fields go straight after the type, so they must begin with a comma. Template and fields
// together must fit in 1023 characters, since snprintf cuts off the rest.
std::string wobbler(const char* fields = "") {
    char json[1024];
    std::snprintf(json, sizeof json, kWobbler, fields);
    return json;
}

TEST_F(PaperEffects, AWobblingOutlineStepsAtMostItsSpeedAndItsLineAndShadowFollow) {
    Random::seed(3);
    scene(wobbler().c_str());
    auto& poly = get<PolygonCollider>("/Doodle");
    auto& line = get<LineRenderer>("/Doodle");
    auto& shadow = get<ShadowCaster2D>("/Doodle");
    // A copy, as the path itself changes with the steps that follow.
    const std::vector<Vec2> start = poly.path(0);
    std::vector<Vec2> before = start;
    float moved = 0;
    for (int frame = 0; frame < 50; ++frame) {
        steps(1);  // 0.02 s
        const std::vector<Vec2>& now = poly.path(0);
        ASSERT_EQ(now.size(), before.size());
        ASSERT_EQ(line.positionCount(), static_cast<int>(now.size()));
        for (std::size_t i = 0; i < now.size(); ++i) {
            // 0.02 in a step of 0.02 s is a speed of one unit a second; the small extra is for
            // rounding.
            EXPECT_LE(distance(now[i], before[i]), 0.02f + 1e-6f) << "point " << i << " at frame " << frame;
            EXPECT_EQ(line.getPosition(static_cast<int>(i)).xy(), now[i]) << "the line draws in local space";
            EXPECT_EQ(shadow.outline()[i], now[i]) << "the shadow takes the new outline";
            // Records the farthest any point got from its start. Without it an outline that stood
            // still would pass every check in this loop.
            moved = std::max(moved, distance(now[i], start[i]));
        }
        before = now;
    }
    EXPECT_GT(moved, 0.0f);
    // At least one new version of the shadow's shape for each of the 50 steps.
    EXPECT_GE(shadow.shapeVersion(), 50u);

    Clock::setTimeScale(0);
    steps(5);
    EXPECT_EQ(poly.path(0), before) << "a stopped clock holds the outline";
}

TEST_F(PaperEffects, ABoundedWobbleNeverLeavesItsDriftAroundTheStart) {
    Random::seed(8);
    scene(wobbler(R"(, "Wobbles": 4, "MaxDrift": 0.05)").c_str());
    const std::vector<Vec2> start = get<PolygonCollider>("/Doodle").path(0);
    // Ten seconds, long enough for many small steps to add up past 0.05 if nothing held them back.
    frames(600);
    const std::vector<Vec2>& now = get<PolygonCollider>("/Doodle").path(0);
    for (std::size_t i = 0; i < now.size(); ++i) EXPECT_LE(distance(now[i], start[i]), 0.05f + 1e-5f);
    EXPECT_EQ(Log::errorCount(), 0);
}

// With reduce motion set nothing turns, wobbles, curls, boils, sways or shakes; the same scene
// moves without it.
TEST_F(PaperEffects, ReduceMotionHoldsSpinWobbleCurlBoilSwayAndShake) {
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced" : "in motion");
        // Set before the scene loads, so that the components already find it when they start.
        DesktopSettingsState::reduceMotion = reduce;
        Random::seed(1);
        std::string json = wobbler();
        // Drops the closing bracket, so that more objects can be added to the same array.
        json.pop_back();
        json += R"(, {"name": "Spinner", "components": [{"type": "Speen"}]},
                    {"name": "Jitter", "components": [{"type": "RandomRotationPerSeconds"}]},
                    {"name": "Shaker", "components": [{"type": "CameraShake"}]},
                    {"name": "Curl", "components": [{"type": "Animator", "controller": "animations/spin.json"},
                       {"type": "CurlEf", "_Front": "/Curl/F", "_Mask": "/Curl/M", "_GradOutter": "/Curl/G"}],
                     "children": [{"name": "F", "position": [1, 1]}, {"name": "M"}, {"name": "G"}]},
                    {"name": "Blades", "template": "templates/decor/grass_blades.json"},
                    {"name": "Flower", "template": "templates/decor/flower_pink.json"}])";
        scene(json.c_str());
        const std::vector<Vec2> outline = get<PolygonCollider>("/Doodle").path(0);
        frames(1);
        // Read after the first frame, so a shape swapped in at the start does not count as motion.
        const SpriteShapePtr look = get<SpriteShapeController>("/Blades").spriteShape;
        get<CameraShake>("/Shaker").ShakeCamera(1);
        frames(10);
        // One line serves both passes: with reduced motion the outline must equal its start, and
        // without it must differ. The checks below are built the same way.
        EXPECT_EQ(get<PolygonCollider>("/Doodle").path(0) == outline, reduce);
        EXPECT_EQ(find("/Spinner").transform().localRotation() == 0, reduce);
        EXPECT_EQ(find("/Shaker").transform().localPosition() == Vec3{}, reduce);
        EXPECT_EQ(get<Animator>("/Curl").enabled(), !reduce);
        EXPECT_EQ(get<SpriteShapeController>("/Blades").spriteShape == look, reduce);
        frames(60);  // past the longest delay of a swaying decoration
        EXPECT_EQ(get<Animator>("/Flower").enabled(), !reduce);
        EXPECT_EQ(find("/Jitter").transform().rotation() == 0, reduce);
        EXPECT_EQ(Log::errorCount(), 0);
    }
}

}  // namespace
}  // namespace crease::test
