#pragma once

#include "platform/objects/component.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/base/math_types.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Camera;

// The on-screen pointer: follows the pointer, shows its pressed sprite while the primary
// button is held, and hides or shows the system's mouse cursor.
class PointerBehaviour : public Component {
public:
    Ref<Camera> cam;
    Ref<GameObject> CursorPressedSprite;
    // Kept switched off.
    Ref<GameObject> pointer;
    Ref<GameObject> particles;
    Vec3 newPosition;
    bool showMouse = false;

    static void describe(TypeBuilder<PointerBehaviour>& t);
    void start() override;
    void update() override;
};

}  // namespace crease
