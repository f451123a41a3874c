#include "core/camera_shake.hpp"

#include <algorithm>

#include "platform/base/random.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/objects/transform.hpp"

namespace crease {

void CameraShake::describe(TypeBuilder<CameraShake>& t) {
    t.field("Trauma", &CameraShake::Trauma)
        .field("_speedTime", &CameraShake::_speedTime)
        .field("smooth", &CameraShake::smooth)
        .field("smoothAmount", &CameraShake::smoothAmount)
        .field("debugMode", &CameraShake::debugMode)
        .operation("ShakeCamera", &CameraShake::ShakeCamera);
}

void CameraShake::start() {
    cam = this;
    InitialRot = transform().localRotation();
    InitialPos = transform().localPosition();
}

void CameraShake::update() {
    if (DesktopSettingsState::reduceMotion) return;
    if (debugMode && !isRunning) startSequence("shake", shake());
}

void CameraShake::ShakeCamera(float amount) {
    // The player asked for a still screen: the hit shows in the slime's face, not the camera.
    if (DesktopSettingsState::reduceMotion) return;
    Trauma = std::min(Trauma + amount, 1.0f);
    shakeAmount = Trauma * Trauma;
    if (!isRunning) startSequence("shake", shake());
}

Sequence CameraShake::shake() {
    // Trauma decays by a factor each step and so never reaches zero; below this the offset is
    // under a pixel and the shake ends.
    constexpr float kStillTrauma = 0.01f;
    // The furthest the camera moves from its rest, in world units, at full trauma.
    constexpr float kMaxOffset = 1.5f;
    isRunning = true;
    while (Trauma > kStillTrauma) {
        shakeAmount = Trauma * Trauma * Trauma;
        Trauma *= _speedTime;
        Vec3 r = Random::insideUnitSphere();
        Vec3 target{InitialPos.x + shakeAmount * r.x * kMaxOffset,
                    InitialPos.y + shakeAmount * r.y * kMaxOffset, InitialPos.z};
        if (smooth) {
            Vec3 p = transform().position();
            float k = std::clamp(runtime().clock().deltaTime() * smoothAmount, 0.0f, 1.0f);
            transform().setLocalPosition(
                {p.x + (target.x - p.x) * k, p.y + (target.y - p.y) * k, p.z + (target.z - p.z) * k});
        } else {
            transform().setLocalPosition(target);
        }
        co_await waitPhysicsStep();
    }
    transform().setLocalRotation(InitialRot);
    isRunning = false;
}

CREASE_COMPONENT(CameraShake, "CameraShake");

}  // namespace crease
