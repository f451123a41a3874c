#pragma once

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {

// Turns its object to random angles.
class RandomRotationPerSeconds : public Component, public RandomRotationPerSecondsState {};

}  // namespace crease
