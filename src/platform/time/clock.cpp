/*
 * Turns real frame times into scaled game time and a number of physics steps. Holds are bits in
 * one process-wide mask, so time runs again only when the last is released.
 */
#include "platform/time/clock.hpp"

#include <algorithm>

#include "platform/base/process_state.hpp"

namespace crease {
namespace {
float gTimeScale = 1;
std::uint32_t gHolds = 0;
const bool gReset = ProcessState::add([] {
    gTimeScale = 1;
    gHolds = 0;
});

std::uint32_t bit(Clock::Hold reason) { return 1u << static_cast<unsigned>(reason); }

}  // namespace

float Clock::timeScale() { return gHolds != 0 ? 0.0f : gTimeScale; }
void Clock::setTimeScale(float scale) { gTimeScale = std::max(0.0f, scale); }
void Clock::hold(Hold reason) { gHolds |= bit(reason); }
void Clock::release(Hold reason) { gHolds &= ~bit(reason); }
bool Clock::isHeld(Hold reason) { return (gHolds & bit(reason)) != 0; }
void Clock::releaseSceneHolds() {
    release(Hold::Fold);
    release(Hold::Pause);
    release(Hold::Undo);
}

int Clock::beginFrame(float realDeltaTime) {
    realDeltaTime_ = std::max(0.0f, realDeltaTime);
    // Caps game time only; realTime_ counts the whole frame. A 1 s hitch at scale 1 gives 1/3 s,
    // hence 16 steps from an empty accumulator, and about 0.013 s is carried over.
    deltaTime_ = std::min(realDeltaTime_, kMaxFrameTime) * timeScale();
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
    // The tolerance can leave a remainder just below zero.
    if (accumulator_ < 0) accumulator_ = 0;
    return steps;
}

}  // namespace crease
