#include "mechanisms/mole_pick.hpp"

#include <algorithm>

#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

void MolePick::describe(TypeBuilder<MolePick>& t) { t.field("Speed", &MolePick::Speed); }

void MolePick::update() {
    Input& in = runtime().input();
    if (canPick && in.pointerHeld()) {
        // The rest of the press belongs to the pick, also once the slime has left the reach:
        // a drag that lifts the slime does not fold the sheet.
        in.usePointer(PointerUse::Pick);
        const Vec3 p = Camera::requireMain().screenToWorldPoint(Vec3(in.pointerPosition()));
        cursorPosition = {p.x, p.y, 0};
        MoveTowardsPoint(cursorPosition, Speed);
        beenPicked = true;
    }
    if (beenPicked && in.pointerReleased()) {
        beenPicked = false;
        startSequence("gravityDelayer", gravityDelayer());
    }
}

void MolePick::MoveTowardsPoint(Vec3 point, float rate) {
    Rigidbody2D& body = *player;
    // Held, the slime keeps a little of its weight, so it hangs from the pointer rather than floating.
    constexpr float kHeldGravityScale = 0.11f;
    body.setGravityScale(kHeldGravityScale);
    body.setVelocity({0, 0});
    const float f = std::clamp(runtime().clock().deltaTime() * rate, 0.0f, 1.0f);
    const Vec2 at = body.position();
    body.movePosition(at + (point.xy() - at) * f);
}

Sequence MolePick::gravityDelayer() {
    co_await waitSeconds(gravityDelay);
    player->setGravityScale(1);
}

void MolePick::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    player = other.gameObject().getComponent<Rigidbody2D>();
    canPick = true;
}

void MolePick::onTriggerExit(Collider& other) {
    if (other.gameObject().compareTag("Player")) canPick = false;
}

CREASE_COMPONENT(MolePick, "MolePick");

}  // namespace crease
