/*
 * Draws a label in one colour: the layout leaves its characters white, so multiplying by the draw
 * colour gives exactly that colour.
 */
#include "platform/text/text.hpp"

#include "platform/ui/canvas.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(Text, "Text");

void Text::describe(TypeBuilder<Text>& t) { describeLabel(t); }

void Text::drawUI(RenderDevice& device, const UiNode& node) {
    const Color c = drawColor();
    if (c.a <= 0 || text_.empty()) return;
    refresh(node.size);
    drawGlyphs(device, node, nullptr, c);
}

}  // namespace crease
