#pragma once

#include "platform/checked_array.hpp"
#include "platform/component.hpp"

namespace crease {

// Opens stage-selection entries by stars and watched chapters.
class UnlockerStage : public Component {
public:
    // Chapter story watched, by chapter number.
    static CheckedArray<bool, 20> isWatched;
};

}  // namespace crease
