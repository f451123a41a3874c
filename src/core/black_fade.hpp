#pragma once

#include "platform/component.hpp"
#include "platform/ref.hpp"

namespace crease {

class Animator;

// The block-fade overlay that closes a stage.
class BlackFade : public Component {
public:
    // The animation controller of the current scene's block-fade overlay.
    static Ref<Animator> animBlock;
};

}  // namespace crease
