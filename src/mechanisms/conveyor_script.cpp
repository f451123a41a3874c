/*
 * Turns one activation number into the state of a whole conveyor: the surface effector's speed and
 * switch, the smoke, and the animators of belt, wheels and gears. start looks up the parts by
 * child name and then sends the scene's own direction through SetActive, the same path later
 * activations take. SetActive stores the value in direction, which SetDirection reads back to set
 * the speed.
 */
#include "mechanisms/conveyor_script.hpp"

#include <string>

#include "platform/base/errors.hpp"
#include "platform/physics/surface_effector.hpp"
#include "platform/animation/animator.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

namespace {

// Finds a named child or throws with the parent's path, so a wrongly built scene fails at start
// with a message that names the object.
GameObject& requireChild(const GameObject& parent, const char* name) {
    GameObject* c = parent.findChild(name);
    if (c == nullptr) throw MissingComponent("'" + parent.path() + "' has no child \"" + name + "\"");
    return *c;
}

}  // namespace

void ConveyorScript::describe(TypeBuilder<ConveyorScript>& t) {
    t.field("Speed", &ConveyorScript::Speed)
        .field("direction", &ConveyorScript::direction)
        .field("effector", &ConveyorScript::effector)
        .field("LeftOrRight", &ConveyorScript::LeftOrRight)
        .field("wheels", &ConveyorScript::wheels)
        .field("mechDirection", &ConveyorScript::mechDirection)
        .field("gears", &ConveyorScript::gears)
        .operation("SetActive", &ConveyorScript::SetActive)
        .operation("SetDirection", &ConveyorScript::SetDirection);
}

void ConveyorScript::start() {
    GameObject& m = requireChild(gameObject(), "Machine");
    machine = m;
    chimney_ = requireChild(m, "Chimney").requireComponent<Animator>();
    machineSmoke = requireChild(m, "Smoke").requireComponent<ParticleSystem>();
    arrow_ = requireChild(m, "Arrow").requireComponent<SpriteRenderer>();
    anim = gameObject().requireComponent<Animator>();
    // Must come last: SetActive uses the animator, smoke and arrow bound above.
    SetActive(direction);
}

void ConveyorScript::SetActive(std::int32_t activation) {
    // Stored before SetDirection runs, which takes no argument and would otherwise use the
    // previous activation.
    direction = activation;
    anim->SetFloat("direction", static_cast<float>(activation));
    SetDirection();
    effector->setEnabled(activation != 0);
    machineSmoke->setEmissionEnabled(activation != 0);
    setWheels(activation);
    setDirectionsMech(activation);
}

void ConveyorScript::SetDirection() {
    // With Speed 5, activation -1 gives -5 and activation 2 gives 10, so size counts as well as
    // sign.
    effector->setSpeed(Speed * static_cast<float>(direction));
    arrow_->flipX = LeftOrRight;
}

void ConveyorScript::setWheels(std::int32_t activation) {
    const float a = static_cast<float>(activation);
    // Wheels get the opposite sign to the gears, so the two are driven in opposite directions.
    for (const Ref<GameObject>& wheel : wheels) wheel->requireComponent<Animator>().SetFloat("direction", -a);
    gears->requireComponent<Animator>().SetFloat("direction", a);
}

// The indicators show which way the belt is laid, not whether it runs.
void ConveyorScript::setDirectionsMech(std::int32_t) {
    for (const Ref<GameObject>& indicator : mechDirection)
        indicator->requireComponent<Animator>().SetInteger("direction", LeftOrRight ? 1 : -1);
}

CREASE_COMPONENT(ConveyorScript, "ConveyorScript");

}  // namespace crease
