#pragma once

#include "platform/component.hpp"
#include "platform/game_object.hpp"
#include "platform/math_types.hpp"
#include "platform/presentation/sprite.hpp"
#include "platform/ref.hpp"

namespace crease {

class Animator;
class SpriteRenderer;

// The player's slime. It has no controls; it can only die.
class SlimePlayerBehaviour : public Component {
public:
    Ref<Animator> Face;
    Ref<Animator> Slime;
    Ref<SpriteRenderer> spriteFace;
    SpritePtr deadFace;
    Ref<GameObject> Hit;

    // Freezes the slime with its dead face, shakes the camera, forbids folds and, 0.2 s
    // later, counts the death and closes the stage.
    void DeadState(Vec3 hitPosition);

    static void describe(TypeBuilder<SlimePlayerBehaviour>& t);

private:
    Sequence deathSequence();
};

}  // namespace crease
