#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/content/field_codec.hpp"

namespace crease {

// A typeface at one pixel size with the glyphs drawn so far packed into one atlas picture.
// Glyphs are drawn on first use; the atlas version changes whenever a glyph is added, so the
// renderer knows when to upload it again.
class Font {
public:
    struct Glyph {
        SDL_Rect atlas{};   // where the glyph's picture is in the atlas
        int offsetX = 0;    // from the pen position to the picture's left edge
        int offsetTop = 0;  // from the baseline up to the picture's top edge
        int advance = 0;
        bool drawable = false;  // blanks and unknown glyphs have no picture
    };

    // The game's hand-drawn-looking face (Comic Neue).
    static const char* defaultFile();
    // Shared per file and size.
    static Font& get(const std::string& file, int pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& file() const { return file_; }
    int pixelSize() const { return pixelSize_; }
    int ascent() const { return ascent_; }
    int lineHeight() const { return lineHeight_; }
    const Glyph& glyph(char32_t codepoint);
    int kerning(char32_t previous, char32_t next) const;

    SDL_Surface* atlas() const { return atlas_; }
    std::uint32_t version() const { return version_; }
    std::uint64_t id() const { return id_; }

private:
    Font(std::string file, int pixelSize);

    std::string file_;
    int pixelSize_;
    TTF_Font* font_ = nullptr;
    int ascent_ = 0, lineHeight_ = 0;
    SDL_Surface* atlas_ = nullptr;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::uint32_t version_ = 0;
    std::uint64_t id_;
};

}  // namespace crease
