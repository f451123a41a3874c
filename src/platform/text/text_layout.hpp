#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/field_codec.hpp"
#include "platform/base/math_types.hpp"

namespace crease {

class Font;

struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    static Color32 from(Color c);
    bool operator==(const Color32&) const = default;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

template <>
struct FieldCodec<TextAnchor> {
    static TextAnchor read(const Json& j, const LoadContext& ctx);
};

// Places the characters of a text in a rectangle: one quad per character, blanks and line
// breaks included (they have no picture). With markup, <color=#rrggbb[aa]> ... </color> set
// the colour of the characters between them; tags are not characters.
class TextLayout {
public:
    struct Character {
        char32_t codepoint = 0;
        bool visible = false;
        Vec2 min, max;      // rectangle-local, origin bottom left, y up
        Vec2 uvMin, uvMax;  // atlas pixels
        Color32 color;
        bool markedColor = false;  // set by markup
    };
    struct Settings {
        float width = 100, height = 30;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wordWrap = true;
        bool markup = false;
        float lineSpacing = 1;
    };

    void build(Font& font, std::string_view text, Color32 color, const Settings& settings);
    const std::vector<Character>& characters() const { return characters_; }
    std::vector<Character>& characters() { return characters_; }
    Vec2 preferredSize() const { return preferred_; }

private:
    std::vector<Character> characters_;
    std::vector<char32_t> codepoints_;
    std::vector<Color32> colors_;
    Vec2 preferred_;
};

// Decodes UTF-8; invalid bytes become U+FFFD.
void decodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace crease
