/*
 * Registers the marker component under the name "MovingSpike", without behaviour of its own.
 */
#include "mechanisms/moving_spike.hpp"

#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(MovingSpike, "MovingSpike");

}  // namespace crease
