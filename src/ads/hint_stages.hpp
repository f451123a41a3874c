#pragma once

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {

// The stage hints.
class HintStages : public Component, public HintStagesState {};

}  // namespace crease
