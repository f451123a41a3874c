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
    if (debugMode && !isRunning) startSequence("shake", shake());
}

void CameraShake::ShakeCamera(float amount) {
    Trauma = std::min(Trauma + amount, 1.0f);
    shakeAmount = Trauma * Trauma;
    if (!isRunning) startSequence("shake", shake());
}

Sequence CameraShake::shake() {
    isRunning = true;
    while (Trauma > 0.01f) {
        shakeAmount = Trauma * Trauma * Trauma;
        Trauma *= _speedTime;
        Vec3 r = Random::insideUnitSphere();
        Vec3 target{InitialPos.x + shakeAmount * r.x * 1.5f, InitialPos.y + shakeAmount * r.y * 1.5f, InitialPos.z};
        if (smooth) {
            Vec3 p = transform().position();
            float k = std::clamp(runtime().clock().deltaTime() * smoothAmount, 0.0f, 1.0f);
            transform().setLocalPosition({p.x + (target.x - p.x) * k, p.y + (target.y - p.y) * k, p.z + (target.z - p.z) * k});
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
