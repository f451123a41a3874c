#include "progress/first_look_story.hpp"

#include "platform/process_state.hpp"

namespace crease {

CheckedArray<bool, 20> FirstLookStory::isWatched;

namespace {

const bool initialState = ProcessState::add([] {
    FirstLookStory::isWatched.fill(false);
});

}  // namespace

}  // namespace crease
