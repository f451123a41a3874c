/*
 * Adds to the object's local angle every frame in proportion to the frame time, so the spin rate
 * does not depend on the frame rate.
 */
#include "effects/speen.hpp"

#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/objects/transform.hpp"
#include "state/game_state.hpp"

namespace crease {

void Speen::describe(TypeBuilder<Speen>& t) { t.field("speed", &Speen::speed); }

void Speen::update() {
    // Returning early keeps the angle reached so far.
    if (DesktopSettingsState::reduceMotion) return;
    constexpr float kDegreesPerSecondPerSpeed = 100;
    transform().setLocalRotation(transform().localRotation() +
                                 speed * runtime().clock().deltaTime() * kDegreesPerSecondPerSpeed);
}

CREASE_COMPONENT(Speen, "Speen");

}  // namespace crease
