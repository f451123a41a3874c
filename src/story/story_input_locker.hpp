#pragma once

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {

// The story's input locks.
class StoryInputLocker : public Component, public StoryInputLockerState {};

}  // namespace crease
