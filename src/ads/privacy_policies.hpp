#pragma once

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {

// The consent dialog's accept control.
class PrivacyPolicies : public Component, public PrivacyPoliciesState {
public:
    static void describe(TypeBuilder<PrivacyPolicies>& t);
    // Stores the consent in "/mobile.dat"; the game never withdraws it.
    void PrivacyON();
};

}  // namespace crease
