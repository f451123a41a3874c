#pragma once

#include "platform/checked_array.hpp"
#include "platform/component.hpp"

namespace crease {

// The stage hints.
class HintStages : public Component {
public:
    // Hint of a stage unlocked, by build index.
    static CheckedArray<bool, 512> StagesHint;
};

}  // namespace crease
