#include "mechanisms/slime_launch.hpp"

#include "platform/process_state.hpp"

namespace crease {

float SlimeLaunch::slimeTime;

namespace {

const bool initialState = ProcessState::add([] {
    SlimeLaunch::slimeTime = 0.0f;
});

}  // namespace

}  // namespace crease
