/*
 * Clears what a fold leaves set, namely the clock's Fold hold and FoldingScript's two static
 * flags, then deactivates its own object; a Pause hold is left alone.
 */
#include "core/time_maneger.hpp"

#include "core/folding_script.hpp"
#include "platform/time/clock.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

void TimeManeger::StartTime() {
    Clock::release(Clock::Hold::Fold);
    FoldingScript::CanUpdate = true;
    FoldingScript::isFolding = false;
    gameObject().setActive(false);
}

void TimeManeger::describe(TypeBuilder<TimeManeger>& t) { t.operation("StartTime", &TimeManeger::StartTime); }

CREASE_COMPONENT(TimeManeger, "TimeManeger");

}  // namespace crease
