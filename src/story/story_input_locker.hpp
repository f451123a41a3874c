#pragma once

#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"
#include "state/game_state.hpp"

namespace crease {

class StoryProgression;

// The story's two process-wide input locks, and the calls the page-turn animation makes on them.
class StoryInputLocker : public Component, public StoryInputLockerState {
public:
    static void describe(TypeBuilder<StoryInputLocker>& t);

    // Locks page turns.
    void InputLock();
    // The end of a page turn: the next page goes on top and the story goes on; taps count again
    // half a second later.
    void InputUnlock();
    static void s_textLock() { storyTextLock = true; }
    static void s_textUnlock() { storyTextLock = false; }

    Ref<StoryProgression> story;

private:
    Sequence delayLocks();
};

}  // namespace crease
