#pragma once

#include <cstdint>

#include "platform/objects/component.hpp"

namespace crease {

// What the story interpreter asks of the scene's pages: the voice of each text, the page-turn
// prompt and the end of the scene.
class StoryPages : public Component {
public:
    virtual void StopVoice() = 0;
    virtual void PlayVoice() = 0;
    // 1 left, -1 right, 2 down, -2 up.
    virtual void IndicateSwipeDirection(std::int32_t dir) = 0;
    virtual void EndScene() = 0;
};

}  // namespace crease
