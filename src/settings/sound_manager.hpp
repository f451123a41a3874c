#pragma once

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {

// The sound switches.
class SoundManager : public Component, public SoundManagerState {};

}  // namespace crease
