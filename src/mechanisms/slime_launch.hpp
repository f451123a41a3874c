#pragma once

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"
#include "platform/content/content_loader.hpp"
#include "platform/objects/scene.hpp"
#include "platform/base/math_types.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Camera;
class Parabola;

// The slime launcher: while the primary button is held it aims at the pointer and shows the
// preview; on release it launches a copy of `slime` towards where it last aimed, unless the
// press began on a control, started a fold or lifted the slime.
class SlimeLaunch : public Component, public SlimeLaunchState {
public:
    Template slime;
    float Force = 5;
    float SlimeGravity = 2;
    float slimeMass = 1;
    // Pointer world position minus launcher position, not normalised.
    Vec2 directionShoot;
    Ref<Camera> cam;
    Ref<Parabola> parabola;
    bool canShoot = false;

    // The aim at length Force (zero for a zero aim): the launch velocity.
    Vec3 getDirection() const;
    float getForce() const { return Force; }
    float getSlimeGravity() const { return SlimeGravity; }
    void Launch();

    static void describe(TypeBuilder<SlimeLaunch>& t);
    void start() override;
    void update() override;
    void lateUpdate() override;
};

}  // namespace crease
