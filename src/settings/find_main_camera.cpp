/*
 * Looks up the canvas on its own object and the main camera once, in start, and writes camera and
 * sorting layer to the canvas.
 */
#include "settings/find_main_camera.hpp"

#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"

namespace crease {

void FindMainCamera::describe(TypeBuilder<FindMainCamera>&) {}

void FindMainCamera::start() {
    Canvas& canvas = gameObject().requireComponent<Canvas>();
    canvas.worldCamera = Camera::requireMain();
    canvas.sortingLayerName = "UI";
}

CREASE_COMPONENT(FindMainCamera, "FindMainCamera");

}  // namespace crease
