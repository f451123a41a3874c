/*
 * Replaces a slime with its splash when it hits something: onCollisionEnter() filters the contacts
 * and DestroySlime(), which is also a registered operation, makes the swap.
 */
#include "mechanisms/slime_launch_behaviour.hpp"

#include "platform/physics/collision.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

void SlimeLaunchBehaviour::describe(TypeBuilder<SlimeLaunchBehaviour>& t) {
    t.field("fx", &SlimeLaunchBehaviour::fx).operation("DestroySlime", &SlimeLaunchBehaviour::DestroySlime);
}

void SlimeLaunchBehaviour::onCollisionEnter(const Collision& collision) {
    // A contact switched off by a one-way platform lets the slime pass.
    if (collision.enabled) DestroySlime();
}

void SlimeLaunchBehaviour::DestroySlime() {
    GameObject& splash = runtime().instantiate(fx, &gameObject());
    // Detached before destroy(), so that the splash is no longer the slime's child when the slime
    // goes.
    splash.setParent(nullptr, true);
    gameObject().destroy();
}

CREASE_COMPONENT(SlimeLaunchBehaviour, "SlimeLaunchBehaviour");

}  // namespace crease
