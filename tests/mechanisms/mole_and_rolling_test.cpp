/*
 * Runs three mechanisms in small JSON scenes, one physics step at a time, and reads the resulting
 * body, sound and particle state. A pointer held away from a body inside a trigger pulls it, a key
 * press launches another with a single impulse, and a spinning ball repeats its sound at a rate
 * set by the spin. Step counts stand for time at 0.02 s each, so most checks come in pairs, just
 * before and just after a delay should run out.
 */
#include <gtest/gtest.h>

#include "mechanisms/jump_mole.hpp"
#include "mechanisms/mechanism_fixture.hpp"
#include "mechanisms/mole_pick.hpp"
#include "mechanisms/rolling_sound_controller.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/particle_system.hpp"

namespace crease::test {
namespace {

using Moles = MechanismTest;

// The mole's trigger has radius 3 and both objects start at the origin, so one step is enough for
// the overlap that makes canPick true. Gravity starts at 0 to keep the body still until the pull
// moves it.
TEST_F(Moles, PickPullsAShareOfTheDistanceAndGravityReturnsAfterTheDelay) {
    scene(R"([
      {"name": "Mole", "components": [{"type": "CircleCollider", "isTrigger": true, "radius": 3}, {"type": "MolePick", "Speed": 1}]},
      {"name": "Slime", "tag": "Player", "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider", "radius": 0.2}]}])");
    steps(1);
    auto& mole = get<MolePick>("/Mole");
    auto& body = get<Rigidbody2D>("/Slime");
    ASSERT_TRUE(mole.canPick);
    input->script = [](Input& in, long) {
        in.movePointer(screen({2, 0}));
        in.pressPointer();
    };
    // Two steps are run, yet the expected x is 2 * 0.02 = 0.04, a single share of the distance and
    // not two.
    steps(2);
    EXPECT_NEAR(body.position().x, 2 * 0.02f, 1e-4f) << "2 % of the distance in a frame of 0.02 s";
    EXPECT_FLOAT_EQ(body.gravityScale(), 0.11f);
    EXPECT_TRUE(mole.beenPicked);
    input->script = [](Input& in, long) { in.releasePointer(); };
    steps(1);
    // An empty script leaves the input alone, so the release happens in one frame only. The 20
    // steps that follow reach about 0.42 s after it, still short of the delay, and the next 10
    // pass it.
    input->script = {};
    steps(20);
    EXPECT_FLOAT_EQ(body.gravityScale(), 0.11f);
    steps(10);
    EXPECT_FLOAT_EQ(body.gravityScale(), 1) << "back after 0.5 s";

    // A release with no drag starts nothing.
    body.setGravityScale(0);
    input->script = [](Input& in, long) { in.releasePointer(); };
    // 40 steps are 0.8 s, longer than the delay, so a restore started by mistake would have set
    // the scale back to 1 by now.
    steps(40);
    EXPECT_FLOAT_EQ(body.gravityScale(), 0);
}

TEST_F(Moles, JumpingMoleHopsAtMostOncePerSecond) {
    scene(
        R"([{"name": "Mole", "components": [{"type": "Rigidbody2D", "gravityScale": 0}, {"type": "BoxCollider", "size": [1, 1]},
                {"type": "JumpMole"}]}])");
    auto& body = get<Rigidbody2D>("/Mole");
    // Presses fall on frames 1, 20 and 60, the last one 59 * 0.02 = 1.18 s after the first. The
    // key is released on the other frames so that each press is a new one. With gravity off, the
    // speed from a hop stays and the next hop adds to it.
    input->script = [](Input& in, long frame) {
        if (frame == 1 || frame == 20 || frame == 60)
            in.pressKey("space");
        else
            in.releaseKey("space");
    };
    steps(3);
    EXPECT_NEAR(body.velocity().y, 20, 1e-3f) << "1000 N for one step on 1 kg";
    steps(30);
    EXPECT_NEAR(body.velocity().y, 20, 1e-3f) << "the second press came 0.38 s later";
    steps(30);
    EXPECT_NEAR(body.velocity().y, 40, 1e-3f);
}

using Rolling = MechanismTest;

TEST_F(Rolling, SpinSetsTheRepeatPitchVolumeAndDust) {
    struct Case {
        float degreesPerSecond;
        float pitchLo, pitchHi, volume;
        float repeat;  // seconds between sounds
        bool dust;
    };
    // The repeat time is the time of three full turns, 1080 degrees, which gives 2 s at 540
    // degrees per second. Pitch is checked as a range, volume and dust as exact values.
    const Case cases[] = {
        {200, 0.5f, 0.6f, 0.5f, 1080.0f / 200, false},
        {400, 0.7f, 0.8f, 0.5f, 1080.0f / 400, false},
        {540, 0.8f, 1.0f, 1.0f, 2, false},
        {1620, 0.8f, 1.0f, 1.0f, 1080.0f / 1620, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degreesPerSecond);
        // The ball's lowest point is -0.2 - 0.3 = -0.5, exactly the top of the ground, so it
        // touches from the start. Zero friction and zero angular drag keep the spin at the value
        // set below.
        scene(R"([
          {"name": "Ground", "position": [0, -1], "components": [{"type": "BoxCollider", "size": [40, 1], "friction": 0}]},
          {"name": "Ball", "position": [0, -0.2], "components": [
            {"type": "Rigidbody2D", "angularDrag": 0}, {"type": "CircleCollider", "radius": 0.3, "friction": 0},
            {"type": "AudioSource", "clip": "audio/roll.json"},
            {"type": "RollingSoundController", "GroundParticles": "Dust"}],
           "children": [{"name": "Dust", "components": [{"type": "ParticleSystem"}]}]}])");
        steps(10);
        auto& sound = get<RollingSoundController>("/Ball");
        auto& sfx = get<AudioSource>("/Ball");
        ASSERT_EQ(sound.isColliding, 1);
        EXPECT_EQ(sfx.pitch, 1.0f) << "the landing knock";
        EXPECT_EQ(sfx.volume, 1.0f);
        get<Rigidbody2D>("/Ball").setAngularVelocity(c.degreesPerSecond);
        // The pitch of 1 left by the landing marks that no repeat has happened yet. The check
        // brackets the due time: at 1620 degrees per second it is 33.3 steps, so the sound must be
        // unchanged after 30 steps and changed after 36.
        const int before = static_cast<int>(c.repeat / Clock::kPhysicsStep) - 3;
        steps(before);
        EXPECT_EQ(sfx.pitch, 1.0f) << "not yet repeated";
        steps(6);
        EXPECT_GE(sfx.pitch, c.pitchLo);
        EXPECT_LE(sfx.pitch, c.pitchHi);
        EXPECT_EQ(sfx.volume, c.volume);
        EXPECT_EQ(get<ParticleSystem>("/Ball/Dust").emissionEnabled(), c.dust);

        // Lifting the ball clear of the ground ends the contact, which must also stop the dust and
        // reset the repeat timer.
        find("/Ball").transform().setPosition({0, 3, 0});
        steps(2);
        EXPECT_EQ(sound.isColliding, 0);
        EXPECT_FALSE(get<ParticleSystem>("/Ball/Dust").emissionEnabled()) << "no dust off the ground";
        EXPECT_EQ(sound.elapsedTime, 0.0f);
    }
}

}  // namespace
}  // namespace crease::test
