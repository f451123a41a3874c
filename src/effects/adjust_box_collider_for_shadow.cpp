/*
 * Sizes the collider once, at start, from the size the sprite is drawn at; resizing the sprite
 * later leaves the collider unchanged.
 */
#include "effects/adjust_box_collider_for_shadow.hpp"

#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace crease {

void AdjustBoxColliderForShadow::describe(TypeBuilder<AdjustBoxColliderForShadow>& t) {
    t.field("extractinSize", &AdjustBoxColliderForShadow::extractinSize);
}

void AdjustBoxColliderForShadow::start() {
    // A sprite drawn 3 by 2 with an extractinSize of (0.5, 0.25) gives a 2.5 by 1.75 box.
    const Vec2 drawn = gameObject().requireComponent<SpriteRenderer>().drawnSize();
    gameObject().requireComponent<BoxCollider>().setSize(
        {drawn.x - extractinSize.x, drawn.y - extractinSize.y});
}

CREASE_COMPONENT(AdjustBoxColliderForShadow, "AdjustBoxColliderForShadow");

}  // namespace crease
