/*
 * Toggles an on/off state each time the player enters a trigger. Change() flips isActive, shows it
 * through SetAll() and then sends the result to the devices. start() goes through SetAll() alone,
 * so it sends the devices nothing.
 */
#include "mechanisms/switch_activator.hpp"

#include "mechanisms/base_activator.hpp"
#include "platform/physics/collider.hpp"
#include "platform/animation/animator.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

void SwitchActivator::describe(TypeBuilder<SwitchActivator>& t) {
    t.field("activator", &SwitchActivator::activator)
        .field("isActive", &SwitchActivator::isActive)
        .field("value", &SwitchActivator::value)
        .field("MachineAnimator", &SwitchActivator::MachineAnimator)
        .field("ButtonAnimator", &SwitchActivator::ButtonAnimator)
        .field("CableAnimator", &SwitchActivator::CableAnimator)
        .field("thunders", &SwitchActivator::thunders)
        .operation("Change", &SwitchActivator::Change)
        .operation("SetAll", &SwitchActivator::SetAll);
}

// The devices start in their own scene-given state.
void SwitchActivator::start() { SetAll(isActive); }

void SwitchActivator::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    Change();
    ButtonAnimator->SetBool("bPressed", true);
}

// Leaving lets the button up but keeps isActive; it takes another entry to flip the switch back.
void SwitchActivator::onTriggerExit(Collider& other) {
    if (other.gameObject().compareTag("Player")) ButtonAnimator->SetBool("bPressed", false);
}

void SwitchActivator::Change() {
    isActive = !isActive;
    SetAll(isActive);
    // With value 3, turning on sends 3 to each device and turning off sends 0.
    for (const Ref<BaseActivator>& device : activator) device->SetActive(isActive ? value : 0);
}

// Does not store the state: called on its own as an operation it leaves isActive alone, so the
// next Change() still flips the old value.
void SwitchActivator::SetAll(bool on) {
    MachineAnimator->SetBool("bOn", on);
    CableAnimator->SetBool("Active", on);
    if (on)
        thunders->Play();
    else
        thunders->Stop();
}

CREASE_COMPONENT(SwitchActivator, "SwitchActivator");

}  // namespace crease
