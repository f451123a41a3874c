#include "core/time_manager.hpp"

#include "platform/process_state.hpp"

namespace crease {

bool TimeManager::paused;

namespace {

const bool initialState = ProcessState::add([] {
    TimeManager::paused = false;
});

}  // namespace

}  // namespace crease
