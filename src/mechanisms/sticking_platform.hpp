#pragma once

#include "platform/objects/component.hpp"
#include "platform/base/math_types.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Rigidbody2D;

// A platform that carries the slime: each physics step the slime, while touching it, moves by
// the platform's displacement since the step before. Moving platforms derive from it and move
// in Behaviour(), which runs first.
class StickingPlatform : public Component {
public:
    bool collidePlayer = false;
    Ref<Rigidbody2D> player;
    Vec3 LastPosition;

    // This step's movement of a derived platform; nothing for a plain one.
    virtual void Behaviour() {}

    static void describe(TypeBuilder<StickingPlatform>& t);
    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const Collision& collision) override;
    void onCollisionExit(const Collision& collision) override;
};

}  // namespace crease
