/*
 * Maps the pause flag onto the game clock: reading it asks the clock, assigning it takes or
 * releases the Pause hold.
 */
#include "core/time_manager.hpp"

#include "platform/time/clock.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

TimeManager::PauseFlag TimeManager::paused;

TimeManager::PauseFlag::operator bool() const { return Clock::isHeld(Clock::Hold::Pause); }

TimeManager::PauseFlag& TimeManager::PauseFlag::operator=(bool on) {
    if (on)
        Clock::hold(Clock::Hold::Pause);
    else
        Clock::release(Clock::Hold::Pause);
    return *this;
}

// This assignment runs PauseFlag::operator=, so it acts on the clock, not on a stored bool.
void TimeManager::PausedStatic(bool flag) { paused = flag; }

void TimeManager::describe(TypeBuilder<TimeManager>& t) { t.operation("Paused", &TimeManager::Paused); }

CREASE_COMPONENT(TimeManager, "TimeManager");

}  // namespace crease
