/*
 * Decides at scene start which chapter the selection screen will show, through state shared
 * between scenes, and ends the story on Escape or Skip, once at most.
 */
#include "story/story_exit.hpp"

#include "platform/input/input.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"
#include "state/game_state.hpp"
#include "story/story_progression.hpp"

namespace crease {

void StoryExit::describe(TypeBuilder<StoryExit>& t) {
    t.field("story", &StoryExit::story)
        .field("chapter", &StoryExit::chapter)
        .operation("Skip", &StoryExit::Skip);
}

void StoryExit::start() {
    // Reads the flag before the next line clears it, so it counts for one story only.
    SelectionScreenState::chapterToShow = SelectionScreenState::storyFromSelection ? 0 : chapter;
    SelectionScreenState::storyFromSelection = false;
}

void StoryExit::update() {
    if (runtime().input().keyPressed("escape")) Skip();
}

void StoryExit::Skip() {
    // Escape pressed again during the fade must not start it anew.
    if (leaving_) return;
    leaving_ = true;
    StoryProgression& pages = story.get();
    pages.lockMouse(true);
    pages.EndScene();
}

CREASE_COMPONENT(StoryExit, "StoryExit");

}  // namespace crease
