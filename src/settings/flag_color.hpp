#pragma once

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {

// The flag colour setting.
class FlagColor : public Component, public FlagColorState {};

}  // namespace crease
