/*
 * Works the two shared locks around a page turn: swipes are locked at once, while taps are freed
 * only after a pause, once the script has moved on.
 */
#include "story/story_input_locker.hpp"

#include "platform/objects/registry.hpp"
#include "story/story_progression.hpp"

namespace crease {

void StoryInputLocker::describe(TypeBuilder<StoryInputLocker>& t) {
    t.field("story", &StoryInputLocker::story)
        .operation("InputLock", &StoryInputLocker::InputLock)
        .operation("InputUnlock", &StoryInputLocker::InputUnlock);
}

void StoryInputLocker::InputLock() { swipeLock = true; }

// swipeLock stays set here; StoryProgression::IndicateSwipeDirection clears it when the script
// next asks for a turn.
void StoryInputLocker::InputUnlock() {
    story->SetNextImage(true);
    startSequence("delayLocks", delayLocks());
}

Sequence StoryInputLocker::delayLocks() {
    constexpr float kTapUnlockSeconds = 0.5f;
    co_await waitSeconds(kTapUnlockSeconds);
    storyTextLock = false;
}

CREASE_COMPONENT(StoryInputLocker, "StoryInputLocker");

}  // namespace crease
