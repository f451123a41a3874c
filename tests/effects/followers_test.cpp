/*
 * Loads small JSON scenes, changes a parent, a field or the clock, runs a few steps or frames, and
 * compares transforms with hand-worked values. The components tested set their object's scale or
 * angle from its parent, from game time or at random, or detach it from its parent. Time scale 0
 * separates game time from drawn frames: 60 frames make one second only while the scale is 1.
 */
#include <gtest/gtest.h>

#include "effects/random_rotation_per_seconds.hpp"
#include "effects/speen.hpp"
#include "platform/base/log.hpp"
#include "mechanisms/mechanism_fixture.hpp"
#include "platform/objects/transform.hpp"

namespace crease::test {
namespace {

using Followers = MechanismTest;

// A fold mirrors a counter's piece by negating its scale on one axis; the number on it follows
// the sign and reads the right way round.
TEST_F(Followers, ACounterNumberUndoesEachMirroringOfItsPiece) {
    // With {-1, 1, 1} the number's own x scale goes from 0.5 to -0.5, and the two signs cancel to
    // 0.5 in the world. The last case mirrors nothing: its local x must become 0.5 * 2 = 1, so the
    // whole scale of the piece is multiplied in, not just its sign.
    for (const Vec3 mirror : {Vec3{-1, 1, 1}, Vec3{1, -1, 1}, Vec3{-1, -1, 1}, Vec3{2, 1, 1}}) {
        scene(R"([{"name": "Piece", "children": [{"name": "Number", "scale": [0.5, 2, 3],
                     "components": [{"type": "FixedNumberCounter"}]}]}])");
        steps(1);
        find("/Piece").transform().setLocalScale(mirror);
        steps(1);
        const Vec3 s = find("/Piece/Number").transform().localScale();
        EXPECT_FLOAT_EQ(s.x, 0.5f * mirror.x);
        EXPECT_FLOAT_EQ(s.y, 2 * mirror.y);
        EXPECT_FLOAT_EQ(s.z, 3 * mirror.z);
        const Vec2 seen = find("/Piece/Number").transform().lossyScale();
        EXPECT_GT(seen.x, 0) << "unmirrored";
        EXPECT_GT(seen.y, 0) << "unmirrored";
    }
}

TEST_F(Followers, ACounterNumberWithoutAPieceIsAnError) {
    scene(R"([{"name": "Number", "scale": [0.5, 2, 1], "components": [{"type": "FixedNumberCounter"}]}])");
    // The error must be logged without touching the scale the scene gave.
    steps(2);
    EXPECT_GT(Log::errorCount(), 0);
    EXPECT_FLOAT_EQ(find("/Number").transform().localScale().x, 0.5f);
}

TEST_F(Followers, AFixedRotationHoldsItsWorldAngleWhileTheParentTurns) {
    scene(R"([{"name": "Wheel", "rotation": 30, "children": [{"name": "Label", "rotation": 5,
                 "components": [{"type": "FixedRotation", "rotation": [0, 0, 15]}]}]}])");
    // The label's own 5 degrees give way to the 15 of the component. At a parent angle of 30 that
    // takes a local angle of -15. The 400 goes past a full turn, and the world angle must still
    // read 15, not a value 360 away.
    for (const float turn : {30.0f, -120.0f, 400.0f}) {
        find("/Wheel").transform().setLocalRotation(turn);
        steps(1);
        EXPECT_NEAR(find("/Wheel/Label").transform().rotation(), 15, 1e-3f) << "parent at " << turn;
    }
}

TEST_F(Followers, SpinningTurnsAHundredDegreesASecondPerSpeedOnGameTime) {
    struct Case {
        float speed, timeScale, degrees;
    };
    // Each case sets its own time scale, so the 0 of the last one reaches no other case. Angles
    // are not wrapped: speed -2 takes the start of 10 to -190.
    for (const Case c : {Case{1, 1, 100}, Case{-2, 1, -200}, Case{1, 0.5f, 50}, Case{4, 0, 0}}) {
        scene(R"([{"name": "Bit", "rotation": 10, "components": [{"type": "Speen"}]}])");
        get<Speen>("/Bit").speed = c.speed;
        Clock::setTimeScale(c.timeScale);
        frames(60);
        EXPECT_NEAR(find("/Bit").transform().localRotation(), 10 + c.degrees, 1e-2f)
            << "speed " << c.speed << ", time scale " << c.timeScale;
    }
}

TEST_F(Followers, UnparentingKeepsTheWorldPlaceAndLeavesTheGroupBehind) {
    scene(R"([{"name": "Group", "position": [2, 3], "rotation": 90,
               "children": [{"name": "Loose", "position": [1, 0],
                 "components": [{"type": "Unparenting"}]}]}])");
    steps(1);
    GameObject* loose = runtime->activeScene().find("/Loose");
    ASSERT_NE(loose, nullptr) << "a root of the scene";
    EXPECT_EQ(loose->parent(), nullptr);
    // The group's quarter turn takes the local (1, 0) to (0, 1), and its position (2, 3) makes
    // that (2, 4).
    EXPECT_NEAR(loose->transform().position().x, 2, 1e-4f);
    EXPECT_NEAR(loose->transform().position().y, 4, 1e-4f);
    EXPECT_NEAR(loose->transform().rotation(), 90, 1e-4f);
    // Moving the former parent would drag the object along if some link between them had remained.
    find("/Group").transform().setPosition({-5, 0, 0});
    steps(1);
    EXPECT_NEAR(loose->transform().position().x, 2, 1e-4f);
}

TEST_F(Followers, RandomRotationTurnsInRangeEachDelayOfGameTime) {
    scene(R"([{"name": "Frame", "rotation": 90, "children": [{"name": "Doodle", "rotation": 3,
                 "components": [{"type": "RandomRotationPerSeconds", "Min": -7, "Max": 7}]}]}])");
    const Transform& t = find("/Frame/Doodle").transform();
    // The first delay is half a second, 30 frames, so 29 frames fall just short. Until then the
    // world angle is the frame's 90 plus the object's own 3.
    frames(29);
    EXPECT_FLOAT_EQ(t.rotation(), 93) << "still until the first delay has passed";
    int turns = 0;
    float last = t.rotation();
    for (int i = 0; i < 90; ++i) {
        // One frame at a time, so that no two turns merge into one change. Frames 30 to 119 hold
        // three half seconds.
        frames(1);
        if (t.rotation() == last) continue;
        ++turns;
        last = t.rotation();
        EXPECT_GE(t.rotation(), -7) << "a world angle";
        EXPECT_LE(t.rotation(), 7);
    }
    EXPECT_EQ(turns, 3) << "every half second";
    // The delay belongs to the class, so the new value reaches the object already in the scene.
    RandomRotationPerSeconds::delay = 0.25f;
    frames(31);
    const float before = t.rotation();
    Clock::setTimeScale(0);
    // At the new delay this second would bring about four turns if real time counted.
    frames(60);
    EXPECT_EQ(t.rotation(), before) << "stands still with the game clock";
}

TEST_F(Followers, MarkerComponentsLoadAndLeaveTheirObjectAlone) {
    scene(R"([{"name": "Flower", "position": [1, 2], "rotation": 10, "scale": [2, 2, 1],
               "components": [{"type": "GroundFlowerAutoPositioning"}, {"type": "GroundFlowerRandomizer"},
                 {"type": "Deactivate2DLight"}, {"type": "shad"}]}])");
    steps(30);
    const Transform& t = find("/Flower").transform();
    EXPECT_FLOAT_EQ(t.position().x, 1);
    EXPECT_FLOAT_EQ(t.position().y, 2);
    EXPECT_FLOAT_EQ(t.rotation(), 10);
    EXPECT_FLOAT_EQ(t.localScale().x, 2);
    EXPECT_EQ(Log::errorCount(), 0);
}

}  // namespace
}  // namespace crease::test
