#pragma once

#include <cstdint>

#include "platform/base/checked_array.hpp"
#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {

// On a chapter's button: the first time the chapter is opened in a run, its story comes first.
class FirstLookStory : public Component, public FirstLookStoryState {
public:
    std::int32_t sceneIndex = 0;  // build index of the story scene

    // Loads the story scene unless the chapter's story was already opened in this run.
    void firstLook(int chapter);

    static void describe(TypeBuilder<FirstLookStory>& t);
};

}  // namespace crease
