/*
 * Covers three kinds of moving platform: one that advances along a drawn path with each fold, one
 * that warps by a letter pattern on a timer, and one that travels between nodes and carries the
 * player. The path tests drive the static fold flag by hand and let the scene run until the move
 * has ended. The warp test uses coarse frames of 0.25 s, while the others advance in physics
 * steps.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/folding_script.hpp"
#include "core/time_manager.hpp"
#include "mechanisms/mechanism_fixture.hpp"
#include "mechanisms/move_platform.hpp"
#include "mechanisms/moving_mechanism.hpp"
#include "mechanisms/platform_timer_warp.hpp"
#include "platform/physics/collider.hpp"
#include "platform/ui/image.hpp"

namespace crease::test {
namespace {

// Builds a path mechanism with spikes and plays folds on it. With the path child at (1, 1), the
// stops lie at world x = 1, 3 and 5, all at y = 1, and these are the values that x() is compared
// with.
class MechanismPath : public MechanismTest {
protected:
    // Nodes at x = 0, 2, 4 relative to the path's child at (1, 1).
    void build(bool closed, bool inverted) {
        std::string s = R"([{"name": "M", "components": [
            {"type": "BoxCollider", "size": [1, 0.4]},
            {"type": "MovingMechanism", "speed": 5, "spikes": "Spikes", "Inverted": )" +
                        std::string(inverted ? "true" : "false") + R"(}],
          "children": [
            {"name": "Path", "position": [1, 1], "components": [{"type": "SpriteShapeController", "closed": )" +
                        std::string(closed ? "true" : "false") + R"(, "points": [[0, 0], [2, 0], [4, 0]]}]},
            {"name": "Spikes", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 0.2]}]}]}])";
        scene(s.c_str());
    }
    // One fold: the flag rises for a frame, then the move runs to its end.
    void fold() {
        // The flag is static and nothing here lowers it except the test, so it has to be cleared
        // before the move is allowed to run on. The 20 steps give the move 0.4 s to finish.
        FoldingScript::isFolding = true;
        steps(1);
        FoldingScript::isFolding = false;
        steps(20);
    }
    float x() { return find("/M").transform().position().x; }
};

TEST_F(MechanismPath, NodeSequencesAndArmedSpikes) {
    struct Case {
        bool closed, inverted;
        float start;
        std::vector<float> xs;
        std::vector<bool> armed;
    };
    // An open path turns round at its ends, while a closed one goes from x = 5 straight back to 1.
    // Inverted starts on the last node and walks backwards first. Spikes are armed after a move in
    // path order and disarmed after one against it, so the closed path, which never turns back,
    // keeps them armed.
    const Case cases[] = {
        {false, false, 1, {3, 5, 3, 1, 3}, {true, true, false, false, true}},
        {true, false, 1, {3, 5, 1, 3}, {true, true, true, true}},
        {false, true, 5, {3, 1, 3, 5}, {false, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "closed " << c.closed << " inverted " << c.inverted);
        build(c.closed, c.inverted);
        // The mechanism has no position of its own in the JSON; this first step puts it on its
        // starting node before any fold.
        steps(1);
        EXPECT_FLOAT_EQ(x(), c.start);
        EXPECT_FLOAT_EQ(find("/M").transform().position().y, 1);
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            fold();
            EXPECT_FLOAT_EQ(x(), c.xs[i]) << "fold " << i;
            EXPECT_EQ(get<Collider>("/M/Spikes").enabled(), c.armed[i]) << "fold " << i;
        }
    }
}

TEST_F(MechanismPath, AFoldDuringAMoveIsNotQueued) {
    build(false, false);
    steps(1);
    FoldingScript::isFolding = true;
    steps(1);
    FoldingScript::isFolding = false;
    // Three steps are only 0.06 s, so the second fold arrives while the first move is still
    // running. Had it been remembered, the 40 steps below would have taken the platform on to x =
    // 5 instead of leaving it at 3.
    steps(3);
    FoldingScript::isFolding = true;
    steps(1);
    FoldingScript::isFolding = false;
    steps(40);
    EXPECT_FLOAT_EQ(x(), 3);
}

TEST_F(MechanismPath, EaseStartsSlowlyAndEndsOnTheNode) {
    EXPECT_FLOAT_EQ(MovingMechanism::expFormule(0, 5), 0);
    EXPECT_FLOAT_EQ(MovingMechanism::expFormule(1, 5), 1);
    // Progress past 1 still gives 1, so a last step that overshoots cannot carry the platform
    // beyond the node. The two checks at 0.5 show the second argument bending the curve: 5 lags
    // behind linear progress and 0.2 runs ahead of it.
    EXPECT_FLOAT_EQ(MovingMechanism::expFormule(2, 5), 1);
    EXPECT_LT(MovingMechanism::expFormule(0.5f, 5), 0.5f);
    EXPECT_GT(MovingMechanism::expFormule(0.5f, 0.2f), 0.5f);
}

using Warp = MechanismTest;

TEST_F(Warp, PatternMirrorsAcrossTheAxesAndTheRadialFillsUp) {
    scene(R"([{"name": "W", "position": [3, -2], "components": [
        {"type": "PlatformTimerWarp", "Timer": 1, "pattern": "ulrdU", "radial": "Fill"}],
        "children": [{"name": "Fill", "components": [{"type": "Image", "imageType": "Filled"}]}]}])");
    auto& w = get<PlatformTimerWarp>("/W");
    auto& fill = get<Image>("/W/Fill");
    // One entry for each pattern letter, starting from (3, -2): u makes y positive, l makes x
    // negative, r and d undo these, and the final U leaves the position as it was.
    const Vec2 expected[] = {{3, 2}, {-3, 2}, {3, 2}, {3, -2}, {3, -2}};
    for (Vec2 e : expected) {
        // With Timer 1, three frames of 0.25 s fill the radial to 0.75 and the fourth completes it
        // and warps.
        frames(3, 0.25f);
        EXPECT_FLOAT_EQ(fill.fillAmount, 0.75f);
        frames(1, 0.25f);
        EXPECT_FLOAT_EQ(fill.fillAmount, 1) << "full on the frame of the warp";
        EXPECT_EQ(find("/W").transform().position().xy(), e);
    }
    // After the fifth and last letter the counter is back at the start of the pattern.
    EXPECT_EQ(w.counter, 0);
    TimeManager::paused = true;
    // These 2 s would be enough for two more warps, but while paused the timer does not advance at
    // all.
    frames(8, 0.25f);
    EXPECT_FLOAT_EQ(w.elapsedTime, 0);
}

using Carry = MechanismTest;

TEST_F(Carry, PlayerMovesByThePlatformsDisplacementInTheSameStep) {
    // The player's centre at 0.45 is the platform's half height 0.2 plus its own 0.25, so it
    // stands exactly on top once the platform is at A. Zero friction leaves the carrying code as
    // the only thing that can move it sideways.
    scene(R"([
      {"name": "A", "position": [-2, 0]}, {"name": "B", "position": [2, 0]},
      {"name": "P", "position": [5, 5], "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "BoxCollider", "size": [3, 0.4]},
        {"type": "MovePlatform", "nodes": ["/A", "/B"], "SpeedNode": [3, 3], "delayStart": 0.2}]},
      {"name": "Slime", "tag": "Player", "position": [-2, 0.45], "components": [
        {"type": "Rigidbody2D"}, {"type": "BoxCollider", "size": [0.5, 0.5], "friction": 0}]}])");
    steps(1);
    EXPECT_EQ(find("/P").transform().position(), (Vec3{-2, 0, 0})) << "placed on its first stop";
    // Ten steps are the 0.2 s of delayStart, enough time for the contact with the player to be
    // noticed.
    steps(10);
    auto& platform = get<MovePlatform>("/P");
    EXPECT_TRUE(platform.collidePlayer);
    for (int i = 0; i < 20; ++i) {
        // Both displacements are taken over the same single step, so a player following one step
        // late would show up whenever the platform's speed changes.
        const float p0 = find("/P").transform().position().x, s0 = find("/Slime").transform().position().x;
        steps(1);
        const float p1 = find("/P").transform().position().x, s1 = find("/Slime").transform().position().x;
        EXPECT_NEAR(s1 - s0, p1 - p0, 1e-4f) << "step " << i;
    }
    // Without this the loop above would also pass for a platform that never moved, since both
    // displacements would be zero.
    EXPECT_GT(find("/P").transform().position().x, -1.0f);
    EXPECT_EQ(platform.currentNode, 1);
}

}  // namespace
}  // namespace crease::test
