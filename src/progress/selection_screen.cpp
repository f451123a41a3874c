/*
 * Switches between the chapter cards and one stage list, and carries a requested chapter across a
 * scene load. OpenChapter() leaves the number in chapterToShow before loading; start() of an
 * instance that has views takes it, resets it and shows that list. An instance without views
 * returns first, so it does not use up the request.
 */
#include "progress/selection_screen.hpp"

#include <string>

#include "core/stage_manager.hpp"
#include "platform/base/errors.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(SelectionScreen, "SelectionScreen");

void SelectionScreen::describe(TypeBuilder<SelectionScreen>& t) {
    t.field("chapters", &SelectionScreen::chapters)
        .field("stageLists", &SelectionScreen::stageLists)
        .field("sceneName", &SelectionScreen::sceneName)
        .operation("OpenChapter", &SelectionScreen::OpenChapter)
        .operation("ShowChapter", &SelectionScreen::ShowChapter)
        .operation("ShowChapters", &SelectionScreen::ShowChapters)
        .operation("OpenStory", &SelectionScreen::OpenStory);
}

void SelectionScreen::OpenChapter(int chapter) {
    chapterToShow = chapter;
    StageManager::LoadSceneByName(sceneName);
}

void SelectionScreen::ShowChapter(int chapter) {
    // Chapters count from 1, so with four lists 1 to 4 pass. The test comes before the first
    // setActive(), so a bad number leaves the current view as it was.
    if (chapter < 1 || static_cast<std::size_t>(chapter) > stageLists.size())
        throw IndexOutOfRange("no stage list for chapter " + std::to_string(chapter) + " (there are " +
                              std::to_string(stageLists.size()) + ")");
    chapters->setActive(false);
    // Chapter 2 activates index 1, as 1 + 1 == 2, and hides the other lists.
    for (std::size_t i = 0; i < stageLists.size(); ++i)
        stageLists[i]->setActive(i + 1 == static_cast<std::size_t>(chapter));
}

void SelectionScreen::ShowChapters() {
    for (const Ref<GameObject>& list : stageLists) list->setActive(false);
    chapters->setActive(true);
}

void SelectionScreen::OpenStory(std::string scene) {
    storyFromSelection = true;
    StageManager::LoadSceneByName(scene);
}

void SelectionScreen::start() {
    // One without views only opens the selection screen (a story's "Go!").
    if (!chapters.alive()) return;
    // Zero means no request. It is reset before the list is shown, so the next visit starts on the
    // cards unless a chapter is asked for again.
    const std::int32_t chapter = chapterToShow;
    chapterToShow = 0;
    if (chapter > 0) ShowChapter(chapter);
}

}  // namespace crease
