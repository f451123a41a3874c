#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

// The selection screen's two views: the chapter cards, and one chapter's stage list. Other
// scenes open it on a chapter's stage list (the end of a chapter's story) through a
// SelectionScreen without views; it shows the cards otherwise.
class SelectionScreen : public Component, public SelectionScreenState {
public:
    Ref<GameObject> chapters;                 // the cards
    std::vector<Ref<GameObject>> stageLists;  // chapter 1's first
    std::string sceneName = "StageSelection";

    // For controls in other scenes: loads the selection screen on this chapter's stage list.
    void OpenChapter(int chapter);
    // For this screen's controls.
    void ShowChapter(int chapter);
    void ShowChapters();
    // For a chapter card's story button: plays the story, which comes back to this screen.
    void OpenStory(std::string scene);

    static void describe(TypeBuilder<SelectionScreen>& t);
    void start() override;
};

}  // namespace crease
