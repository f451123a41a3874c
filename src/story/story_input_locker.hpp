#pragma once

#include "platform/component.hpp"

namespace crease {

// The story's input locks.
class StoryInputLocker : public Component {
public:
    // Page turns of the story are locked.
    static bool swipeLock;
    // Taps that advance the story are locked.
    static bool storyTextLock;
};

}  // namespace crease
