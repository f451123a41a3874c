/*
 * Opens typefaces through SDL_ttf and packs their glyphs into one surface per file and size. A
 * shared font is looked up or made by get; glyph then draws a character on its first request and
 * remembers the result. The pen fields hold the next free place in the atlas, which fills row by
 * row, and version_ rises with each picture added.
 */
#include "platform/text/font.hpp"

#include <map>
#include <stdexcept>
#include <tuple>

namespace crease {

namespace {
std::uint64_t gNextFontId = 1;
}  // namespace

const char* Font::defaultFile() { return "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"; }

// Fonts stay in the map until the program ends, so callers may keep the reference. A constructor
// that throws leaves no entry, and the next call tries again.
Font& Font::get(const std::string& file, int pixelSize) {
    static std::map<std::pair<std::string, int>, std::unique_ptr<Font>> fonts;
    if (pixelSize < 1 || pixelSize > 512) throw std::invalid_argument("font size must be 1 to 512");
    auto key = std::make_pair(file, pixelSize);
    if (auto it = fonts.find(key); it != fonts.end()) return *it->second;
    auto font = std::unique_ptr<Font>(new Font(file, pixelSize));
    return *fonts.emplace(key, std::move(font)).first->second;
}

Font::Font(std::string file, int pixelSize)
    : file_(std::move(file)), pixelSize_(pixelSize), id_(gNextFontId++) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0)
        throw std::runtime_error(std::string("no text rendering: ") + TTF_GetError());
    font_ = TTF_OpenFont(file_.c_str(), pixelSize_);
    if (font_ == nullptr) throw std::runtime_error("cannot open font '" + file_ + "': " + TTF_GetError());
    ascent_ = TTF_FontAscent(font_);
    lineHeight_ = TTF_FontLineSkip(font_);
    // Room for a few hundred glyphs of this size; small sizes need far less than large ones.
    int side = 256;
    while (side < 1024 && side < pixelSize_ * 10) side *= 2;
    // At size 36 the side is 512, because 256 is below 360; from size 52 on it is 1024.
    atlas_ = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    if (atlas_ == nullptr) throw std::runtime_error(std::string("no glyph atlas: ") + SDL_GetError());
    SDL_SetSurfaceBlendMode(atlas_, SDL_BLENDMODE_NONE);
    SDL_FillRect(atlas_, nullptr, SDL_MapRGBA(atlas_->format, 255, 255, 255, 0));
}

Font::~Font() {
    if (atlas_) SDL_FreeSurface(atlas_);
    // The static map is destroyed at exit, perhaps after SDL_ttf has shut down, when a font must
    // no longer be closed.
    if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

// Failures are remembered too: without metrics the advance stays 0, and without room in the atlas
// the glyph keeps its advance but has no picture.
const Font::Glyph& Font::glyph(char32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        g.advance = advance;
        SDL_Surface* s = (maxx > minx && maxy > miny)
                             ? TTF_RenderGlyph32_Blended(font_, codepoint, SDL_Color{255, 255, 255, 255})
                             : nullptr;
        if (s != nullptr) {
            // One pixel stays free between pictures. In an atlas 256 wide, a glyph 20 wide at pen
            // 240 needs 261 and starts a new row.
            if (penX_ + s->w + 1 > atlas_->w) {
                penX_ = 1;
                penY_ += rowHeight_ + 1;
                rowHeight_ = 0;
            }
            if (penY_ + s->h + 1 <= atlas_->h) {
                SDL_Rect dst{penX_, penY_, s->w, s->h};
                // Copies the glyph's alpha as it is instead of blending it into the transparent
                // atlas.
                SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
                SDL_BlitSurface(s, nullptr, atlas_, &dst);
                g.atlas = dst;
                // TTF_RenderGlyph draws the glyph in a box of the line's height from the ascent.
                g.offsetX = std::min(0, minx);
                g.offsetTop = ascent_;
                g.drawable = true;
                penX_ += s->w + 1;
                rowHeight_ = std::max(rowHeight_, s->h);
                ++version_;
            }
            SDL_FreeSurface(s);
        }
    }
    return glyphs_.emplace(codepoint, g).first->second;
}

int Font::kerning(char32_t previous, char32_t next) const {
    return TTF_GetFontKerningSizeGlyphs32(font_, previous, next);
}

}  // namespace crease
