#pragma once

#include "platform/objects/component.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/base/math_types.hpp"
#include "platform/render/sprite.hpp"
#include "platform/objects/ref.hpp"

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
