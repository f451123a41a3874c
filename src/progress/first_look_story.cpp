#include "progress/first_look_story.hpp"

#include "core/stage_manager.hpp"
#include "platform/process_state.hpp"
#include "platform/registry.hpp"

namespace crease {

CheckedArray<bool, 20> FirstLookStory::isWatched;

namespace {

const bool initialState = ProcessState::add([] {
    FirstLookStory::isWatched.fill(false);
});

}  // namespace

void FirstLookStory::firstLook(int chapter) {
    if (isWatched[chapter]) return;
    StageManager::LoadScene(sceneIndex);
    isWatched[chapter] = true;
}

void FirstLookStory::describe(TypeBuilder<FirstLookStory>& t) {
    t.field("sceneIndex", &FirstLookStory::sceneIndex).operation("firstLook", &FirstLookStory::firstLook);
}

CREASE_COMPONENT(FirstLookStory, "FirstLookStory");

}  // namespace crease
