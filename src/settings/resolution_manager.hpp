#pragma once

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {

// The screen resolution divisor.
class ResolutionManager : public Component, public ResolutionManagerState {};

}  // namespace crease
