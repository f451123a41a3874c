#pragma once

#include "platform/component.hpp"

namespace crease {

// The stage's goal.
class GoalScript : public Component {
public:
    // The current stage is cleared.
    static bool cleared;
};

}  // namespace crease
