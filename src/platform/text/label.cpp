/*
 * Keeps a text's layout up to date and draws it as textured quads. Changing the text only stores
 * it; refresh compares it with what was last laid out, rebuilds the layout if needed and then
 * calls laidOut, where a subclass can derive its own data. A drawUI override calls refresh first
 * and drawGlyphs second, so that the quads match the text and their glyphs are already in the
 * atlas.
 */
#include "platform/text/label.hpp"

#include <functional>
#include <string_view>

#include "platform/objects/game_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/text/font.hpp"
#include "platform/render/render_device.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/render/sprite.hpp"

namespace crease {

void Label::setText(std::string text) { text_ = std::move(text); }

Font& Label::font() {
    // The pointer is kept for the file and size it was fetched for, which spares the map lookup on
    // each draw. The label does not own the font.
    if (font_ == nullptr || fontSizeOf_ != fontSize || fontFileOf_ != fontFile) {
        font_ = &Font::get(fontFile.empty() ? Font::defaultFile() : assetPath(fontFile).string(), fontSize);
        fontFileOf_ = fontFile;
        fontSizeOf_ = fontSize;
    }
    return *font_;
}

void Label::addPictureKey(PictureKey& key) const {
    Graphic::addPictureKey(key);
    key.add(static_cast<std::uint64_t>(std::hash<std::string_view>()(text_)));
    key.add(static_cast<std::uint64_t>(std::hash<std::string_view>()(fontFile)));
    key.add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(fontSize)));
    key.add(static_cast<std::uint64_t>(alignment));
    key.add(wordWrap);
    key.add(lineSpacing);
    // Glyphs drawn anew may move the atlas's coordinates.
    key.add(font_ ? font_->id() : 0);
    key.add(std::uint64_t{font_ ? font_->version() : 0u});
}

void Label::forceMeshUpdate() {
    Vec2 size = lastSize_;
    // A negative width means that no rectangle has been used yet.
    if (size.x < 0) {
        const auto* rt = gameObject().getComponent<RectTransform>();
        size = rt ? rt->sizeDelta : Vec2{100, 100};
    }
    laid_ = false;
    refresh(size);
}

bool Label::refresh(Vec2 size) {
    lastSize_ = size;
    if (laid_ && laidText_ == text_ && laidSize_ == size && laidFontSize_ == fontSize) return false;
    TextLayout::Settings s;
    s.width = size.x;
    s.height = size.y;
    s.alignment = alignment;
    s.wordWrap = wordWrap;
    s.markup = markup();
    s.lineSpacing = lineSpacing;
    layout_.build(font(), text_, Color32{}, s);
    laidText_ = text_;
    laidSize_ = size;
    laidFontSize_ = fontSize;
    laid_ = true;
    // Called last, so that an override sees the finished layout.
    laidOut();
    return true;
}

// When given, vertexColors holds four entries for each character of the layout, invisible ones
// included, since it is indexed by i * 4 + k. Without it the layout's own colours are used.
void Label::drawGlyphs(RenderDevice& device, const UiNode& node, const Color32* vertexColors,
                       Color multiply) {
    Font& f = font();
    SDL_Texture* atlas = device.fontAtlas(f);
    const float iw = 1.0f / static_cast<float>(f.atlas()->w), ih = 1.0f / static_cast<float>(f.atlas()->h);
    const Affine2& m = node.toPixels;
    const Vec2 origin = node.min();
    auto mul = [](std::uint8_t v, float k) {
        return static_cast<Uint8>(std::clamp(static_cast<float>(v) * k, 0.0f, 255.0f));
    };
    const auto& chars = layout_.characters();
    static constexpr int idx[6] = {0, 1, 2, 0, 2, 3};
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const TextLayout::Character& ch = chars[i];
        if (!ch.visible) continue;
        const Vec2 lo = origin + ch.min, hi = origin + ch.max;
        // Corners run top left, top right, bottom right, bottom left. Rectangle y points up and
        // atlas y down, so hi.y goes with uvMin.y.
        const Vec2 p[4] = {m.apply({lo.x, hi.y}), m.apply(hi), m.apply({hi.x, lo.y}), m.apply(lo)};
        const Vec2 uv[4] = {{ch.uvMin.x * iw, ch.uvMin.y * ih},
                            {ch.uvMax.x * iw, ch.uvMin.y * ih},
                            {ch.uvMax.x * iw, ch.uvMax.y * ih},
                            {ch.uvMin.x * iw, ch.uvMax.y * ih}};
        SDL_Vertex v[4];
        bool any = false;
        for (int k = 0; k < 4; ++k) {
            const Color32 c = vertexColors ? vertexColors[i * 4 + static_cast<std::size_t>(k)] : ch.color;
            v[k] = SDL_Vertex{
                {p[k].x, p[k].y},
                {mul(c.r, multiply.r), mul(c.g, multiply.g), mul(c.b, multiply.b), mul(c.a, multiply.a)},
                {uv[k].x, uv[k].y}};
            any = any || v[k].color.a > 0;
        }
        // A quad with four transparent corners is not sent, such as a letter still hidden by a
        // reveal.
        if (any) device.triangles(atlas, v, 4, idx, 6);
    }
}

}  // namespace crease
