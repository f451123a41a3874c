#pragma once

#include <cstdint>
#include <vector>

#include "mechanisms/base_activator.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Animator;
class ParticleSystem;
class SpriteRenderer;
class SurfaceEffector;

// A conveyor belt: pushes what stands on it along its surface at Speed times its activation
// and drives the animations of its belt, wheels, gears and direction indicators. Its child
// "Machine" holds "Chimney", "Smoke" and "Arrow".
class ConveyorScript : public BaseActivator {
public:
    float Speed = 5;
    // The current activation; the scene's value is applied when the scene starts.
    std::int32_t direction = 0;
    Ref<SurfaceEffector> effector;
    Ref<Animator> anim;
    bool LeftOrRight = false;
    Ref<GameObject> machine;
    // The smoke's emission.
    Ref<ParticleSystem> machineSmoke;
    std::vector<Ref<GameObject>> wheels;
    std::vector<Ref<GameObject>> mechDirection;
    Ref<GameObject> gears;

    void SetActive(std::int32_t activation) override;
    void SetDirection();
    void setWheels(std::int32_t activation);
    void setDirectionsMech(std::int32_t activation);

    static void describe(TypeBuilder<ConveyorScript>& t);
    void start() override;

private:
    Ref<Animator> chimney_;
    Ref<SpriteRenderer> arrow_;
};

}  // namespace crease
