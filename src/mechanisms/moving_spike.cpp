#include "mechanisms/moving_spike.hpp"

#include "platform/registry.hpp"

namespace crease {

CREASE_COMPONENT(MovingSpike, "MovingSpike");

}  // namespace crease
