#include "story/story_input_locker.hpp"

#include "platform/process_state.hpp"

namespace crease {

bool StoryInputLocker::swipeLock;
bool StoryInputLocker::storyTextLock;

namespace {

const bool initialState = ProcessState::add([] {
    StoryInputLocker::swipeLock = false;
    StoryInputLocker::storyTextLock = false;
});

}  // namespace

}  // namespace crease
