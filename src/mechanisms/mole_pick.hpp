#pragma once

#include "platform/objects/component.hpp"
#include "platform/base/math_types.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Rigidbody2D;

// A picking mole: while the slime is within its reach (the trigger area) and the primary
// button is held, the slime floats towards the pointer; its gravity comes back a little
// after the release.
class MolePick : public Component {
public:
    bool canPick = false;
    Ref<Rigidbody2D> player;
    Vec3 cursorPosition;
    float Speed = 1;
    const float gravityDelay = 0.5f;
    bool beenPicked = false;

    // One frame of pulling the slime towards `point`.
    void MoveTowardsPoint(Vec3 point, float rate);

    static void describe(TypeBuilder<MolePick>& t);
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    Sequence gravityDelayer();
};

}  // namespace crease
