/*
 * Registers the marker under the name by which scenes refer to it.
 */
#include "effects/ground_flower_auto_positioning.hpp"

#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(GroundFlowerAutoPositioning, "GroundFlowerAutoPositioning");

}  // namespace crease
