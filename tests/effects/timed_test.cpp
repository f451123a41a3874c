/*
 * Checks two components that wait: one destroys its object after some seconds of game time, the
 * other switches on an animator after a random delay. Frames are counted at 60 a second, with a
 * margin on both sides of each deadline.
 */
#include <gtest/gtest.h>

#include <string>

#include "effects/animatori_delayer.hpp"
#include "mechanisms/mechanism_fixture.hpp"
#include "platform/animation/animator.hpp"
#include "platform/base/random.hpp"

namespace crease::test {
namespace {

using Timed = MechanismTest;

TEST_F(Timed, TimedDestroyRemovesItsObjectAfterItsGameSeconds) {
    scene(R"([{"name": "Sound", "components": [{"type": "TimedDestroy", "time": 0.5}]},
              {"name": "Default", "components": [{"type": "TimedDestroy"}]}])");
    // 27 frames are 0.45 s and 33 are 0.55 s, on either side of the 0.5 s given.
    frames(27);
    EXPECT_NE(runtime->activeScene().find("/Sound"), nullptr);
    frames(6);
    EXPECT_EQ(runtime->activeScene().find("/Sound"), nullptr);
    EXPECT_NE(runtime->activeScene().find("/Default"), nullptr) << "one second by default";
    Clock::setTimeScale(0);
    frames(120);
    EXPECT_NE(runtime->activeScene().find("/Default"), nullptr) << "waits while the clock stands still";
    Clock::setTimeScale(1);
    // The frozen frames do not count, so the object has now lived 33 + 40 = 73 frames, past its
    // one second.
    frames(40);
    EXPECT_EQ(runtime->activeScene().find("/Default"), nullptr);
}

// Each animation waits its own random part of a second, then plays; until then it stands still.
TEST_F(Timed, DelayedAnimationsStartOutOfStepAfterTheirDrawnDelays) {
    constexpr std::uint32_t kSeed = 5;
    constexpr int kCopies = 4;
    Random::seed(kSeed);
    float delays[kCopies];
    // Draws the delays ahead of the scene. The same seed is set again below, so the copies receive
    // these numbers, provided they draw in order and nothing else draws before them.
    for (float& d : delays) d = Random::range(0.0f, AnimatoriDelayer::randomMax);
    Random::seed(kSeed);
    std::string json = "[";
    for (int i = 0; i < kCopies; ++i)
        json += std::string(i > 0 ? "," : "") + R"({"name": "D)" + std::to_string(i) +
                R"(", "components": [{"type": "Animator", "controller": "animations/spin.json"},
                   {"type": "AnimatoriDelayer"}]})";
    scene((json + "]").c_str());
    constexpr float kFrame = 1.0f / 60;
    for (int frame = 1; frame <= 70; ++frame) {
        frames(1);
        for (int i = 0; i < kCopies; ++i) {
            auto& anim = get<Animator>(("/D" + std::to_string(i)).c_str());
            const float t = static_cast<float>(frame) * kFrame;
            // Within a frame of the deadline either state passes, since rounding may move the
            // start by one frame.
            if (t < delays[i] - kFrame) {
                EXPECT_FALSE(anim.enabled()) << "copy " << i << " at frame " << frame;
                EXPECT_EQ(anim.stateTime(), 0) << "copy " << i << " at frame " << frame;
            } else if (t > delays[i] + kFrame) {
                EXPECT_TRUE(anim.enabled()) << "copy " << i << " at frame " << frame;
            }
        }
    }
    // Two equal delays would leave the test unable to show copies out of step.
    EXPECT_NE(delays[0], delays[1]);
}

}  // namespace
}  // namespace crease::test
