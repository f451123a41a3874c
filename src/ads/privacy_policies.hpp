#pragma once

#include "platform/component.hpp"

namespace crease {

// The privacy consent.
class PrivacyPolicies : public Component {
public:
    // Privacy consent given.
    static bool Privacy;
};

}  // namespace crease
