#pragma once

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {

// The music kept across scene loads.
class BGMPersistence : public Component, public BGMPersistenceState {};

}  // namespace crease
