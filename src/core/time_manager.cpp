#include "core/time_manager.hpp"

#include "platform/clock.hpp"
#include "platform/process_state.hpp"
#include "platform/registry.hpp"

namespace crease {

bool TimeManager::paused;

namespace {

const bool initialState = ProcessState::add([] { TimeManager::paused = false; });

}  // namespace

void TimeManager::PausedStatic(bool flag) {
    Clock::setTimeScale(flag ? 0.0f : 1.0f);
    paused = flag;
}

void TimeManager::describe(TypeBuilder<TimeManager>& t) { t.operation("Paused", &TimeManager::Paused); }

CREASE_COMPONENT(TimeManager, "TimeManager");

}  // namespace crease
