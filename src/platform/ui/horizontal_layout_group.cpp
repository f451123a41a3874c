/*
 * Registers the row layout's settings for loading; the canvas reads them when it places the
 * children, so no layout happens here.
 */
#include "platform/ui/horizontal_layout_group.hpp"

#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(HorizontalLayoutGroup, "HorizontalLayoutGroup");

void HorizontalLayoutGroup::describe(TypeBuilder<HorizontalLayoutGroup>& t) {
    t.field("spacing", &HorizontalLayoutGroup::spacing)
        .field("padding", &HorizontalLayoutGroup::padding)
        .field("childAlignment", &HorizontalLayoutGroup::childAlignment);
}

}  // namespace crease
