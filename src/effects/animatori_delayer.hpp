#pragma once

#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Animator;

// Holds the object's animation back for a random part of a second, so that identical animated
// decorations run out of step.
class AnimatoriDelayer : public Component {
public:
    static constexpr float randomMax = 1;
    Ref<Animator> anim;

    static void describe(TypeBuilder<AnimatoriDelayer>&) {}
    void start() override;

private:
    Sequence startLater(float seconds);
};

}  // namespace crease
