/*
 * Shakes a camera and checks its offset, its decay and the pose it comes to rest in. ShakeCamera
 * takes the first step at once, so trauma has already decayed when it returns; the others follow
 * in physics steps. Each test first runs a frame of zero length so that the component has started.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/camera_shake.hpp"
#include "platform/time/clock.hpp"
#include "platform/objects/transform.hpp"
#include "support/runtime_fixture.hpp"

namespace crease::test {
namespace {

using CameraShaking = RuntimeFixture;

// Counts the physics steps in which the camera moved.
struct MoveCounter : Component {
    Vec3 last;
    int moves = 0;
    void fixedUpdate() override {
        Vec3 p = transform().localPosition();
        if (!(p == last)) ++moves;
        last = p;
    }
};

TEST_F(CameraShaking, ADeathShakesFortyOneStepsWithinItsAmplitudeThenRests) {
    GameObject& camera = object("Camera");
    camera.transform().setLocalPosition({1, 2, -10});
    camera.transform().setLocalRotation(5);
    auto& shake = camera.addComponent<CameraShake>();
    auto& counter = camera.addComponent<MoveCounter>();
    frames(1, 0);
    ASSERT_TRUE(CameraShake::cam.refersTo(&shake));
    // Starts the count from the resting position, so that only the shake adds moves.
    counter.last = camera.transform().localPosition();

    camera.transform().setLocalRotation(30);  // the shake puts the starting rotation back
    shake.ShakeCamera(0.7f);
    Vec3 first = camera.transform().localPosition();
    // Each axis may stray by 0.7 cubed times 1.5, about 0.51; the root of 2 allows for both at
    // once.
    EXPECT_LE(std::hypot(first.x - 1, first.y - 2), std::pow(0.7f, 3.0f) * 1.5f * std::sqrt(2.0f));
    EXPECT_EQ(first.z, -10);
    frames(60, Clock::kPhysicsStep);
    EXPECT_FALSE(shake.isRunning);
    // At 0.9 per step, 0.7 is still about 0.0103 after 40 steps and drops below 0.01 on the 41st.
    EXPECT_EQ(counter.moves, 41);
    EXPECT_FLOAT_EQ(camera.transform().localRotation(), 5);
    EXPECT_LE(shake.Trauma, 0.01f);
}

TEST_F(CameraShaking, TraumaIsCappedAndAShakeWhileRunningOnlyAddsTrauma) {
    auto& shake = object("Camera").addComponent<CameraShake>();
    frames(1, 0);
    shake.ShakeCamera(2);
    EXPECT_FLOAT_EQ(shake.Trauma, 0.9f);  // capped at 1, then the first step decayed it
    shake.ShakeCamera(0.05f);
    // 0.9 + 0.05, with no decay: a second call takes no step of its own.
    EXPECT_FLOAT_EQ(shake.Trauma, 0.95f);
    EXPECT_FLOAT_EQ(shake.shakeAmount, 0.95f * 0.95f);
    EXPECT_TRUE(shake.isRunning);
}

TEST_F(CameraShaking, ShakeStandsStillWhileTheClockIsFrozen) {
    auto& shake = object("Camera").addComponent<CameraShake>();
    frames(1, 0);
    shake.ShakeCamera(0.5f);
    Clock::setTimeScale(0);
    // Read after the call, whose first step has already lowered it.
    float trauma = shake.Trauma;
    frames(30);
    EXPECT_EQ(shake.Trauma, trauma);
}

}  // namespace
}  // namespace crease::test
