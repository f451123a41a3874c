#pragma once

#include "platform/component.hpp"
#include "platform/ref.hpp"

namespace crease {

// Shakes the stage camera.
class CameraShake : public Component {
public:
    // The camera shaker of the current scene.
    static Ref<CameraShake> cam;
};

}  // namespace crease
