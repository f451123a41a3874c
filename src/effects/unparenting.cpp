/*
 * Detaches the object from its parent once, on start, keeping its world placement.
 */
#include "effects/unparenting.hpp"

#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

void Unparenting::start() { gameObject().setParent(nullptr, true); }

CREASE_COMPONENT(Unparenting, "Unparenting");

}  // namespace crease
