/*
 * Pushes the object's rigid body upwards on a key press and uses elapsedtime as a cooldown. start
 * must bind the body before update can push it.
 */
#include "mechanisms/jump_mole.hpp"

#include "platform/physics/rigidbody2d.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

void JumpMole::describe(TypeBuilder<JumpMole>& t) { t.field("Force", &JumpMole::Force); }

void JumpMole::start() { body_ = gameObject().requireComponent<Rigidbody2D>(); }

void JumpMole::update() {
    if (elapsedtime >= Delayer && runtime().input().keyPressed("space")) {
        body_->addForce({0, Force});
        elapsedtime = 0;
    } else {
        // Time also builds up while no key is down; a press during the cooldown is not stored for
        // later.
        elapsedtime += runtime().clock().deltaTime();
    }
}

CREASE_COMPONENT(JumpMole, "JumpMole");

}  // namespace crease
