/*
 * Mirrors another object's mesh every frame and pushes a tint to its own renderer when Color or
 * Intensity changes.
 */
#include "effects/mesh_copy.hpp"

#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace crease {

void MeshCopy::describe(TypeBuilder<MeshCopy>& t) {
    t.field("OriginalMesh", &MeshCopy::OriginalMesh)
        .field("Color", &MeshCopy::Color)
        .field("Intensity", &MeshCopy::Intensity);
}

void MeshCopy::update() {
    // The components are looked up on the first update and kept for later frames.
    if (!filter_) {
        filter_ = Ref<MeshFilter>(gameObject().requireComponent<MeshFilter>());
        renderer_ = Ref<MeshRenderer>(gameObject().requireComponent<MeshRenderer>());
    }
    const MeshFilter* original = OriginalMesh.tryGet();
    // Assigned each frame so that a mesh swapped on the original shows here too; without an
    // original the filter is left with no mesh.
    filter_->sharedMesh = original != nullptr ? original->sharedMesh : nullptr;
    // Only on a change, so that an animation or script tinting the copy is not undone each frame.
    if (Color == lastColor_ && Intensity == lastIntensity_) return;
    lastColor_ = Color;
    lastIntensity_ = Intensity;
    // Alpha is scaled as well: white at an Intensity of 0.5 becomes (0.5, 0.5, 0.5, 0.5).
    renderer_->setColor(colorProp,
                        {Color.r * Intensity, Color.g * Intensity, Color.b * Intensity, Color.a * Intensity});
}

CREASE_COMPONENT(MeshCopy, "MeshCopy");

}  // namespace crease
