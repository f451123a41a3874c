/*
 * Turns UTF-8 text into positioned characters. The text is decoded to code points, then one pass
 * takes out colour tags, moves a pen along the glyph advances and breaks lines. A second pass
 * knows the number and width of the lines and so can align them in the rectangle. Between the
 * passes a character's min.y holds its depth below the line top, and its x counts from the line's
 * start.
 */
#include "platform/text/text_layout.hpp"

#include <algorithm>
#include <cmath>

#include "platform/text/font.hpp"

namespace crease {

// Clamps before rounding, so values outside 0 to 1 cannot wrap around; 0.5 becomes 128.
Color32 Color32::from(Color c) {
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

TextAnchor FieldCodec<TextAnchor>::read(const Json& j, const LoadContext& ctx) {
    // The names must stay in the order of the TextAnchor enumerators, because the index is cast to
    // the enum.
    static const char* names[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    std::string s = FieldCodec<std::string>::read(j, ctx);
    for (int i = 0; i < 9; ++i)
        if (s == names[i]) return static_cast<TextAnchor>(i);
    ctx.fail("unknown alignment '" + s + "'");
}

// A bad sequence uses up only its first byte, so decoding picks up again at the next one: C3 41
// gives U+FFFD and then 'A'.
void decodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Also rejects a sequence cut off by the end of the text, before its missing bytes would
        // be read.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9, C3 & 1F is 3, and (3 << 6) | 29
        // gives E9, which is 'é'.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto n = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((n >> 6) != 2) ok = false;
            cp = (cp << 6) | (n & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
    }
}

namespace {

// Takes six or eight digits; with six the alpha is 255. On failure out is left unchanged.
bool parseHex(std::u32string_view s, Color32& out) {
    if (s.size() != 6 && s.size() != 8) return false;
    std::uint8_t v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < s.size(); i += 2) {
        int byte = 0;
        for (std::size_t k = 0; k < 2; ++k) {
            char32_t c = s[i + k];
            int d = c >= '0' && c <= '9'   ? int(c - '0')
                    : c >= 'a' && c <= 'f' ? int(c - 'a' + 10)
                    : c >= 'A' && c <= 'F' ? int(c - 'A' + 10)
                                           : -1;
            if (d < 0) return false;
            byte = byte * 16 + d;
        }
        v[i / 2] = static_cast<std::uint8_t>(byte);
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace

void TextLayout::build(Font& font, std::string_view text, Color32 color, const Settings& s) {
    decodeUtf8(text, codepoints_);
    characters_.clear();
    colors_.clear();
    // The base colour stays at the bottom of the stack, so back() always exists and a size above 1
    // means that markup is in force.
    colors_.push_back(color);

    // Pen positions on lines from the top, y down; turned into rectangle space at the end.
    std::vector<std::pair<std::size_t, float>> lineEnds;  // (first character of next line, width)
    float penX = 0;
    // SIZE_MAX means that the current line has no blank to break at.
    std::size_t lineStart = 0, lastBreak = SIZE_MAX;
    char32_t previous = 0;
    const float lineHeight = static_cast<float>(font.lineHeight()) * s.lineSpacing;

    auto wrapAt = [&](std::size_t breakIndex) {
        // Moves the characters after the blank at breakIndex to a new line.
        float shift = characters_[breakIndex + 1].min.x;
        float width = characters_[breakIndex].min.x;
        for (std::size_t k = breakIndex + 1; k < characters_.size(); ++k) {
            characters_[k].min.x -= shift;
            characters_[k].max.x -= shift;
        }
        lineEnds.emplace_back(breakIndex + 1, width);
        penX -= shift;
        lineStart = breakIndex + 1;
    };

    for (std::size_t i = 0; i < codepoints_.size(); ++i) {
        char32_t cp = codepoints_[i];
        if (s.markup && cp == '<') {
            auto close = std::find(codepoints_.begin() + static_cast<long>(i), codepoints_.end(), U'>');
            if (close != codepoints_.end()) {
                std::u32string_view tag(codepoints_.data() + i + 1,
                                        static_cast<std::size_t>(close - codepoints_.begin()) - i - 1);
                Color32 c;
                bool known = false;
                if (tag.starts_with(U"color=#") && parseHex(tag.substr(7), c)) {
                    colors_.push_back(c);
                    known = true;
                } else if (tag == U"/color") {
                    if (colors_.size() > 1) colors_.pop_back();
                    known = true;
                }
                // An unknown tag, or a '<' with no '>' after it, falls through and is laid out as
                // ordinary characters.
                if (known) {
                    i = static_cast<std::size_t>(close - codepoints_.begin());
                    continue;
                }
            }
        }
        Character ch;
        ch.codepoint = cp;
        ch.color = colors_.back();
        ch.markedColor = colors_.size() > 1;
        // A line break is a character of its own on the line it ends, so indices also count
        // breaks. A text ending in one gets an empty last line.
        if (cp == '\n') {
            ch.min = ch.max = {penX, 0};
            characters_.push_back(ch);
            lineEnds.emplace_back(characters_.size(), penX);
            penX = 0;
            lineStart = characters_.size();
            lastBreak = SIZE_MAX;
            previous = 0;
            continue;
        }
        const Font::Glyph& g = font.glyph(cp);
        if (previous != 0) penX += static_cast<float>(font.kerning(previous, cp));
        ch.visible = g.drawable && cp != ' ';
        float left = penX + static_cast<float>(g.offsetX);
        ch.min = {left, static_cast<float>(g.atlas.h)};  // y: depth below the line top
        ch.max = {left + static_cast<float>(g.atlas.w), 0};
        ch.uvMin = {static_cast<float>(g.atlas.x), static_cast<float>(g.atlas.y)};
        ch.uvMax = {static_cast<float>(g.atlas.x + g.atlas.w), static_cast<float>(g.atlas.y + g.atlas.h)};
        // A glyph without a picture has an empty atlas rectangle, so its advance gives the quad
        // its width.
        if (!g.drawable) ch.max.x = left + static_cast<float>(g.advance);
        characters_.push_back(ch);
        penX += static_cast<float>(g.advance);
        previous = cp;
        if (cp == ' ') {
            lastBreak = characters_.size() - 1;
        } else if (s.wordWrap && penX > s.width && lastBreak != SIZE_MAX && lastBreak >= lineStart &&
                   lastBreak + 1 < characters_.size()) {
            wrapAt(lastBreak);
            lastBreak = SIZE_MAX;
        }
    }
    // Closes the last line, so even an empty text has one line and a preferred height.
    lineEnds.emplace_back(characters_.size(), penX);

    const int lines = static_cast<int>(lineEnds.size());
    const float blockHeight = lineHeight * static_cast<float>(lines);
    float maxWidth = 0;
    for (auto& [end, width] : lineEnds) maxWidth = std::max(maxWidth, width);
    preferred_ = {maxWidth, blockHeight};

    // LowerCenter is 7, which gives column 1 and row 2.
    const int column = static_cast<int>(s.alignment) % 3, row = static_cast<int>(s.alignment) / 3;
    // The y of the block's top edge, with y up. For a height of 100 and a block of 60 it is 100,
    // 80 or 60.
    const float top = row == 0 ? s.height : row == 1 ? (s.height + blockHeight) / 2 : blockHeight;
    std::size_t first = 0;
    for (int line = 0; line < lines; ++line) {
        auto [end, width] = lineEnds[static_cast<std::size_t>(line)];
        // A trailing blank does not count for alignment.
        float used = width;
        if (end > first && characters_[end - 1].codepoint == ' ') used = characters_[end - 1].min.x;
        const float x0 = column == 0 ? 0 : column == 1 ? (s.width - used) / 2 : s.width - used;
        const float lineTop = top - lineHeight * static_cast<float>(line);
        for (std::size_t k = first; k < end; ++k) {
            Character& ch = characters_[k];
            float depth = ch.min.y;
            // Whole label units keep the glyph pictures from being sampled between pixels when the
            // label is drawn unscaled.
            ch.min = {std::round(x0 + ch.min.x), std::round(lineTop - depth)};
            ch.max = {std::round(x0 + ch.max.x), std::round(lineTop)};
        }
        first = end;
    }
}

}  // namespace crease
