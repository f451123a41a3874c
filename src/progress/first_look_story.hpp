#pragma once

#include "platform/checked_array.hpp"
#include "platform/component.hpp"

namespace crease {

// Opens a chapter's story the first time in a run.
class FirstLookStory : public Component {
public:
    // Chapter story scene already opened in this run, by chapter number.
    static CheckedArray<bool, 20> isWatched;
};

}  // namespace crease
