#pragma once

#include <cstdint>

#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Animator;

// Moves the story scene's scenery animation to a numbered scenario, for animation events and
// controls: the page turns tell the staging which page is on top.
class SceneryAnimation : public Component {
public:
    static void describe(TypeBuilder<SceneryAnimation>& t);

    // Sets the animation's integer parameter "Scenary".
    void SetScenario(std::int32_t n);

    Ref<Animator> anim;
};

}  // namespace crease
