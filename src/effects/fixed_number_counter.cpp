/*
 * Rebuilds the object's scale every frame from its scale at start and the parent's current local
 * scale.
 */
#include "effects/fixed_number_counter.hpp"

#include "platform/base/errors.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/transform.hpp"

namespace crease {

void FixedNumberCounter::start() { normalScale = transform().localScale(); }

void FixedNumberCounter::update() {
    const GameObject* parent = gameObject().parent();
    if (parent == nullptr)
        throw MissingReference("'" + gameObject().path() + "' has no counter piece above it to follow");
    const Vec3 p = parent->transform().localScale();
    // With a parent x of -1 and a normalScale x of 1, the local x becomes -1 and the product is
    // +1.
    transform().setLocalScale({p.x * normalScale.x, p.y * normalScale.y, p.z * normalScale.z});
}

CREASE_COMPONENT(FixedNumberCounter, "FixedNumberCounter");

}  // namespace crease
