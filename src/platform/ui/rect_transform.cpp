/*
 * Registers the interface rectangle as a component and binds its anchors, size and pivot to the
 * field names used in scenes.
 */
#include "platform/ui/rect_transform.hpp"

#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(RectTransform, "RectTransform");

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("pivot", &RectTransform::pivot);
}

}  // namespace crease
