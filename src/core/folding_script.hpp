#pragma once

#include "platform/component.hpp"

namespace crease {

// Folds the stage sheet along one of its middle lines.
class FoldingScript : public Component {
public:
    // A fold may start now.
    static bool CanUpdate;
    // A fold animation is running.
    static bool isFolding;
};

}  // namespace crease
