#pragma once

#include <cstdint>
#include <vector>

#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Animator;
class BaseActivator;
class ParticleSystem;

// A floor switch that the slime toggles by stepping into its trigger area: it animates its
// machine, button and cable, runs its sparks while on, and tells every wired device.
class SwitchActivator : public Component {
public:
    std::vector<Ref<BaseActivator>> activator;
    bool isActive = false;
    // Sent to the devices when the switch turns on.
    std::int32_t value = 1;
    Ref<Animator> MachineAnimator;
    Ref<Animator> ButtonAnimator;
    Ref<Animator> CableAnimator;
    Ref<ParticleSystem> thunders;

    // Flips the switch and tells the devices.
    void Change();
    // Shows a state on the switch's own animations and sparks only.
    void SetAll(bool on);

    static void describe(TypeBuilder<SwitchActivator>& t);
    void start() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
};

}  // namespace crease
