/*
 * Turns each real frame duration into scaled game time and a number of fixed physics steps,
 * carrying the remainder over to the next frame.
 */
#include "platform/clock.hpp"

#include <algorithm>

#include "platform/process_state.hpp"

namespace crease {
namespace {
float gTimeScale = 1;
const bool gReset = ProcessState::add([] { gTimeScale = 1; });
}  // namespace

float Clock::timeScale() { return gTimeScale; }
void Clock::setTimeScale(float scale) { gTimeScale = std::max(0.0f, scale); }

int Clock::beginFrame(float realDeltaTime) {
    realDeltaTime_ = std::max(0.0f, realDeltaTime);
    // The cap comes before the scale: a 2 s stall at scale 1 advances the game by 1/3 s, which is
    // 16 steps from an empty accumulator.
    deltaTime_ = std::min(realDeltaTime_, kMaxFrameTime) * gTimeScale;
    smoothDeltaTime_ =
        frameCount_ == 0 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.2f;
    time_ += deltaTime_;
    realTime_ += realDeltaTime_;
    ++frameCount_;
    accumulator_ += deltaTime_;
    int steps = 0;
    // A small tolerance keeps 0.02 s frames from dropping a step to rounding.
    while (accumulator_ + 1e-7 >= kPhysicsStep) {
        accumulator_ -= kPhysicsStep;
        ++steps;
    }
    // The tolerance can leave a remainder just below zero, which is dropped here.
    if (accumulator_ < 0) accumulator_ = 0;
    return steps;
}

}  // namespace crease
