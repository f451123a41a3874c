/*
 * Registers the marker under the name by which scenes refer to it.
 */
#include "effects/deactivate_2d_light.hpp"

#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(Deactivate2DLight, "Deactivate2DLight");

}  // namespace crease
