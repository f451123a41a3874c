#pragma once

#include <cstdint>

#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class StoryProgression;

// Where a story scene leads and how the player leaves it early. Opened by the selection
// screen's story button, the story goes back to the chapter cards; otherwise (a chapter's
// first opening) it goes on to the chapter's stage list. Skip and Escape end the scene at
// once, as the script's end does.
class StoryExit : public Component {
public:
    static void describe(TypeBuilder<StoryExit>& t);
    void start() override;
    void update() override;

    // Fades out to the next scene; taps no longer run the story.
    void Skip();

    Ref<StoryProgression> story;
    std::int32_t chapter = 0;  // whose stage list the selection screen opens on; 0 for none

private:
    bool leaving_ = false;
};

}  // namespace crease
