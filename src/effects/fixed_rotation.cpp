/*
 * Sets the world rotation anew on every update, replacing any turn inherited from the parents
 * since the last one.
 */
#include "effects/fixed_rotation.hpp"

#include "platform/objects/registry.hpp"
#include "platform/objects/transform.hpp"

namespace crease {

void FixedRotation::describe(TypeBuilder<FixedRotation>& t) { t.field("rotation", &FixedRotation::rotation); }

void FixedRotation::update() { transform().setRotation(rotation.z); }

CREASE_COMPONENT(FixedRotation, "FixedRotation");

}  // namespace crease
