#pragma once

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {

// The language choice.
class LanguageSelector : public Component, public LanguageSelectorState {};

}  // namespace crease
