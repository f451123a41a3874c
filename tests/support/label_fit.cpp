/*
 * Lays out each enabled, non-empty label on the active canvases at the current render size and
 * compares its visible characters with the label's box. The canvas visit supplies each object with
 * its box, and the layout gives character positions measured from the box's corner. It needs a
 * current runtime with a render service.
 */
#include "support/label_fit.hpp"

#include "platform/objects/live_list.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/render/render_service.hpp"
#include "platform/text/label.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"

namespace crease::test {

std::vector<std::string> overflowingLabels() {
    constexpr float kSlack = 1, kButtonMargin = 6;
    std::vector<std::string> out;
    const auto& render = Runtime::current().requireService<RenderService>();
    const float w = static_cast<float>(render.width()), h = static_cast<float>(render.height());
    for (Canvas* canvas : LiveList<Canvas>::items()) {
        if (!canvas->isActiveAndEnabled()) continue;
        canvas->visit(w, h, [&](GameObject& o, const UiNode& node) {
            for (const auto& c : o.components()) {
                auto* label = dynamic_cast<Label*>(c.get());
                if (label == nullptr || !label->enabled() || label->text().empty()) continue;
                const bool onButton =
                    o.getComponent<Button>() != nullptr ||
                    (o.parent() != nullptr && o.parent()->getComponent<Button>() != nullptr);
                // A negative side moves the limits inward. In a box 100 wide, characters may span
                // -1 to 101, but on a button, or directly under one, only 6 to 94.
                const float side = onButton ? -kButtonMargin : kSlack;
                for (const TextLayout::Character& ch : label->layoutIn(node.size).characters()) {
                    if (!ch.visible) continue;
                    if (ch.min.x < -side || ch.max.x > node.size.x + side || ch.min.y < -kSlack ||
                        ch.max.y > node.size.y + kSlack) {
                        out.push_back(o.path() + " '" + label->text() + "'");
                        // One stray character is enough, so a label is listed once per visit.
                        break;
                    }
                }
            }
        });
    }
    return out;
}

}  // namespace crease::test
