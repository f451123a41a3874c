/*
 * Renders the object's camera on every update, so the object must carry a Camera component.
 */
#include "effects/cam_on_editor.hpp"

#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/render/camera.hpp"

namespace crease {

void CamOnEditor::update() { gameObject().requireComponent<Camera>().Render(); }

CREASE_COMPONENT(CamOnEditor, "CamOnEditor");

}  // namespace crease
