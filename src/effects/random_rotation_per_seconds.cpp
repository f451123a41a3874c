#include "effects/random_rotation_per_seconds.hpp"

#include "platform/process_state.hpp"

namespace crease {

float RandomRotationPerSeconds::delay;

namespace {

const bool initialState = ProcessState::add([] {
    RandomRotationPerSeconds::delay = 0.5f;
});

}  // namespace

}  // namespace crease
