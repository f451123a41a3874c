/*
 * Draws a label in world space by building a UiNode for it by hand. The node's size is in label
 * units, and its matrix leads from those through the object's transform and the view to pixels, so
 * the label's own drawUI does the rest.
 */
#include "platform/text/world_label.hpp"

#include <stdexcept>

#include "platform/ui/canvas.hpp"
#include "platform/text/label.hpp"
#include "platform/render/render_device.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/transform.hpp"

namespace crease {

void WorldLabel::describe(TypeBuilder<WorldLabel>& t) {
    t.field("label", &WorldLabel::label)
        .field("size", &WorldLabel::size)
        .field("pixelsPerUnit", &WorldLabel::pixelsPerUnit)
        .field("sortingOrder", &WorldLabel::sortingOrder)
        .validate([](const WorldLabel& w) {
            // Written as !(x > 0) so that NaN is rejected as well.
            if (!(w.pixelsPerUnit > 0)) throw std::invalid_argument("pixelsPerUnit must be above 0");
            if (!(w.size.x > 0) || !(w.size.y > 0)) throw std::invalid_argument("size must be above 0");
        });
}

void WorldLabel::start() {
    if (!label) label = &gameObject().requireComponent<Label>();
}

void WorldLabel::draw(RenderDevice& device, const View& view) {
    Label* l = label.tryGet();
    if (l == nullptr || !l->isActiveAndEnabled()) return;
    const float sx = view.width / (2 * view.halfWidth), sy = view.height / (2 * view.halfHeight);
    // The view's centre lands in the middle of the picture. Pixel y grows downwards, hence -sy. A
    // view 1280 wide with halfWidth 8 has 80 pixels per unit.
    const Affine2 toPixels{
        sx, 0, 0, -sy, view.width / 2 - view.center.x * sx, view.height / 2 + view.center.y * sy};
    const float k = 1 / pixelsPerUnit;
    UiNode node;
    node.toPixels = toPixels * transform().worldMatrix() * Affine2{k, 0, 0, k, 0, 0};
    node.size = {size.x * pixelsPerUnit, size.y * pixelsPerUnit};
    l->drawUI(device, node);
}

CREASE_COMPONENT(WorldLabel, "WorldLabel");

}  // namespace crease
