#pragma once

#include <span>
#include <vector>

#include "platform/text/label.hpp"

namespace crease {

// A label whose text may carry <color=#rrggbb[aa]> markup and whose characters are quads of
// four vertices with their own colours, which scripts may change after the layout (for a
// letter-by-letter reveal) without laying the text out again. Any new layout (a new text)
// gives every vertex the label's colours again.
class RichTextLabel : public Label {
public:
    struct CharacterInfo {
        char32_t character = 0;
        bool isVisible = false;
        int vertexIndex = 0;  // of the first of the character's four vertices
    };

    static void describe(TypeBuilder<RichTextLabel>& t);
    void drawUI(RenderDevice& device, const UiNode& node) override;

    // Characters of the laid-out text: blanks and line breaks included, markup excluded.
    int characterCount() const { return static_cast<int>(info_.size()); }
    // Throws IndexOutOfRange outside 0..characterCount()-1.
    const CharacterInfo& characterInfo(int index) const;
    std::span<Color32> vertexColors() { return colors_; }
    // Hands changed vertex colours to the renderer; positions stay.
    void updateVertexColors() { ++colorVersion_; }
    std::uint32_t colorVersion() const { return colorVersion_; }

protected:
    bool markup() const override { return true; }
    void laidOut() override;

private:
    std::vector<CharacterInfo> info_;
    std::vector<Color32> colors_;
    std::vector<Color32> shown_;  // the colours drawn, taken at updateVertexColors
    std::uint32_t colorVersion_ = 0, shownVersion_ = 0;
    Color laidColor_;
    // Set while the drawing lays the same text out again for its rectangle: the characters keep
    // the alpha a reveal gave them.
    bool keepAlphas_ = false;
};

}  // namespace crease
