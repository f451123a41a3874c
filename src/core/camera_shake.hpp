#pragma once

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"
#include "platform/base/math_types.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

// Trauma-driven shake of the camera it sits on: the displacement falls with the cube of the
// trauma, which decays each physics step.
class CameraShake : public Component, public CameraShakeState {
public:
    float Trauma = 0;
    float _speedTime = 0.9f;
    float shakeAmount = 0;
    bool smooth = false;
    float smoothAmount = 5;
    bool debugMode = false;
    float InitialRot = 0;
    Vec3 InitialPos;
    bool isRunning = false;

    // Adds trauma (up to 1) and starts the shake if it is not running.
    void ShakeCamera(float amount);

    static void describe(TypeBuilder<CameraShake>& t);
    void start() override;
    void update() override;

private:
    Sequence shake();
};

}  // namespace crease
