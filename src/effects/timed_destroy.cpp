/*
 * Starts one sequence that waits and then destroys the whole game object, not just this component;
 * `time` is read once, when the wait begins.
 */
#include "effects/timed_destroy.hpp"

#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

void TimedDestroy::describe(TypeBuilder<TimedDestroy>& t) { t.field("time", &TimedDestroy::time); }

void TimedDestroy::start() { startSequence("destroyLater", destroyLater()); }

Sequence TimedDestroy::destroyLater() {
    co_await waitSeconds(time);
    gameObject().destroy();
}

CREASE_COMPONENT(TimedDestroy, "TimedDestroy");

}  // namespace crease
