/*
 * Registers the marker under the name by which scenes refer to it.
 */
#include "effects/ground_flower_randomizer.hpp"

#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(GroundFlowerRandomizer, "GroundFlowerRandomizer");

}  // namespace crease
