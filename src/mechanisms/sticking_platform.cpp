/*
 * Adds the platform's displacement in each physics step to the position of the player touching it.
 * fixedUpdate() compares the position after Behaviour() with LastPosition, while the collision
 * callbacks set and clear collidePlayer.
 */
#include "mechanisms/sticking_platform.hpp"

#include "platform/physics/collision.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/transform.hpp"

namespace crease {

void StickingPlatform::describe(TypeBuilder<StickingPlatform>&) {}

// Without this the first step would measure its displacement from LastPosition's initial value.
void StickingPlatform::start() { LastPosition = transform().position(); }

void StickingPlatform::fixedUpdate() {
    Behaviour();
    const Vec3 now = transform().position();
    if (collidePlayer) {
        Transform& carried = player->transform();
        carried.setPosition(carried.position() + (now - LastPosition));
    }
    // Updated without a rider too, so a player who lands later is moved by one step's displacement
    // and not by all the travel before it.
    LastPosition = now;
}

void StickingPlatform::onCollisionEnter(const Collision& collision) {
    if (!collision.gameObject().compareTag("Player")) return;
    collidePlayer = true;
    player = collision.gameObject().getComponent<Rigidbody2D>();
}

void StickingPlatform::onCollisionExit(const Collision& collision) {
    if (collision.gameObject().compareTag("Player")) collidePlayer = false;
}

CREASE_COMPONENT(StickingPlatform, "StickingPlatform");

}  // namespace crease
