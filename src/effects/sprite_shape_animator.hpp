#pragma once

#include <cstdint>
#include <vector>

#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"
#include "platform/render/sprite_shape.hpp"

namespace crease {

class SpriteShapeController;

// A flip-book of sprite shapes counted in frames: key frame k shows `KeyFrameDelay[k]` frames
// after the change before it.
class SpriteShapeAnimator : public Component {
public:
    Ref<SpriteShapeController> controller;
    std::vector<SpriteShapePtr> KeyFrames;
    std::vector<std::uint32_t> KeyFrameDelay{10, 20, 30};
    bool loop = true;
    std::uint32_t FrameCounter = 0;
    std::uint32_t Currentkey = 0;

    static void describe(TypeBuilder<SpriteShapeAnimator>& t);
    void start() override;
    void update() override;
};

}  // namespace crease
