#include "platform/text/rich_text_label.hpp"

#include <algorithm>

#include "platform/base/errors.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(RichTextLabel, "RichTextLabel");

void RichTextLabel::describe(TypeBuilder<RichTextLabel>& t) { describeLabel(t); }

const RichTextLabel::CharacterInfo& RichTextLabel::characterInfo(int index) const {
    if (index < 0 || index >= characterCount())
        throw IndexOutOfRange("character " + std::to_string(index) + " of a label with " +
                              std::to_string(characterCount()));
    return info_[static_cast<std::size_t>(index)];
}

void RichTextLabel::laidOut() {
    const auto& chars = layout().characters();
    const bool keep =
        keepAlphas_ && info_.size() == chars.size() &&
        std::equal(chars.begin(), chars.end(), info_.begin(),
                   [](const auto& c, const CharacterInfo& i) { return c.codepoint == i.character; });
    info_.resize(chars.size());
    colors_.resize(chars.size() * 4);
    laidColor_ = color;
    const Color32 base = Color32::from(color);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        info_[i] = {chars[i].codepoint, chars[i].visible, static_cast<int>(i * 4)};
        // Markup replaces the label's colour; the label's alpha still applies.
        const Color32 c = chars[i].markedColor ? chars[i].color : base;
        const Color32 v{c.r, c.g, c.b, static_cast<std::uint8_t>(c.a * base.a / 255)};
        for (std::size_t k = 0; k < 4; ++k) {
            Color32& slot = colors_[i * 4 + k];
            slot = Color32{v.r, v.g, v.b, keep ? slot.a : v.a};
        }
    }
    shown_ = colors_;
    shownVersion_ = colorVersion_;
}

void RichTextLabel::drawUI(RenderDevice& device, const UiNode& node) {
    // The rectangle is kept while the label is empty too, so that a text set later (and laid
    // out at once, as the dialogue's reveal does) is laid out for it and not again when drawn.
    keepAlphas_ = true;
    refresh(node.size);
    keepAlphas_ = false;
    if (text_.empty()) return;
    if (shownVersion_ != colorVersion_) {
        std::copy(colors_.begin(), colors_.end(), shown_.begin());
        shownVersion_ = colorVersion_;
    }
    // A new colour is a new set of vertex colours, as a new text is.
    if (color != laidColor_) {
        laidOut();
    }
    // The label's own colour is in the vertices; only the button state multiplies.
    drawGlyphs(device, node, shown_.data(), stateTint());
}

}  // namespace crease
