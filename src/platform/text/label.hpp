#pragma once

#include <string>

#include "platform/ui/graphic.hpp"
#include "platform/text/text_layout.hpp"

namespace crease {

class Font;

// Base of the text labels: the text, its typeface and size in canvas units, and its placement
// in the rectangle. The layout is made again only when the text, the size or the rectangle
// changes.
class Label : public Graphic {
public:
    const std::string& text() const { return text_; }
    void setText(std::string text);

    // Lays the text out now, for the rectangle it was last drawn in (or its own size).
    void forceMeshUpdate();
    const TextLayout& layout() const { return layout_; }
    // The layout in a rectangle of this size, made now if the text or the size changed.
    const TextLayout& layoutIn(Vec2 size) {
        refresh(size);
        return layout_;
    }
    Font& font();
    void addPictureKey(PictureKey& key) const override;

    std::string fontFile;
    std::int32_t fontSize = 36;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;
    float lineSpacing = 1;

protected:
    template <class T>
    static void describeLabel(TypeBuilder<T>& t) {
        t.field("text", &T::text_)
            .field("font", &T::fontFile)
            .field("fontSize", &T::fontSize)
            .field("color", &T::color)
            .field("alignment", &T::alignment)
            .field("wordWrap", &T::wordWrap)
            .field("lineSpacing", &T::lineSpacing)
            .field("raycastTarget", &T::raycastTarget)
            .validate([](const T& l) {
                if (l.fontSize < 1 || l.fontSize > 512)
                    throw std::invalid_argument("fontSize must be 1 to 512");
            });
    }
    // Lays out if the text or the rectangle changed; true when it did.
    bool refresh(Vec2 size);
    void drawGlyphs(RenderDevice& device, const UiNode& node, const Color32* vertexColors, Color multiply);
    virtual bool markup() const { return false; }
    virtual void laidOut() {}

    std::string text_;

private:
    TextLayout layout_;
    std::string laidText_;
    Vec2 laidSize_{-1, -1};
    Vec2 lastSize_{-1, -1};
    std::int32_t laidFontSize_ = 0;
    bool laid_ = false;
    Font* font_ = nullptr;
    std::string fontFileOf_;
    std::int32_t fontSizeOf_ = 0;
};

}  // namespace crease
