#pragma once

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {

// The privacy consent.
class PrivacyPolicies : public Component, public PrivacyPoliciesState {};

}  // namespace crease
