/*
 * Gates a story scene on one flag per chapter. The flag is set after LoadScene() returns, so a
 * load that throws leaves the story to be shown next time.
 */
#include "progress/first_look_story.hpp"

#include "core/stage_manager.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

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
