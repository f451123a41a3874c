/*
 * Places its object at the pointer's world position each frame and switches the pressed sprite
 * with the held button. start() has to run first, because update() converts screen to world
 * through the camera found there.
 */
#include "mechanisms/pointer_behaviour.hpp"

#include "platform/render/camera.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

void PointerBehaviour::describe(TypeBuilder<PointerBehaviour>& t) {
    t.field("CursorPressedSprite", &PointerBehaviour::CursorPressedSprite)
        .field("pointer", &PointerBehaviour::pointer)
        .field("particles", &PointerBehaviour::particles)
        .field("showMouse", &PointerBehaviour::showMouse);
}

void PointerBehaviour::start() {
    cam = Camera::requireMain();
    runtime().input().setCursorVisible(showMouse);
}

void PointerBehaviour::update() {
    const Input& in = runtime().input();
    const Vec3 p = cam->screenToWorldPoint(Vec3(in.pointerPosition()));
    // The converted point's own z is dropped, which keeps the object on the z = 0 plane.
    newPosition = {p.x, p.y, 0};
    transform().setPosition(newPosition);
    CursorPressedSprite->setActive(in.pointerHeld());
    pointer->setActive(false);
    particles->setActive(false);
}

CREASE_COMPONENT(PointerBehaviour, "PointerBehaviour");

}  // namespace crease
