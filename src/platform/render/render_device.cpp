/*
 * Draws sprites, text atlases, masks and triangles through an SDL renderer, and owns the textures
 * it makes for them, created on first use and kept until it is destroyed. Triangles gather in a
 * batch for one texture, and the direct copies and fills flush it first so that drawing order
 * holds. Draws also report their area to touch; keepDrawnParts stores it per texture, and later
 * copies of that picture skip what is clear. On a software renderer, turned art comes from
 * prepared frames, and plain fills and masks may be written straight into the screen surface.
 */
#include "platform/render/render_device.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/base/log.hpp"
#include "platform/text/font.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/texture.hpp"

namespace crease {

SDL_Color toSdl(Color c) {
    // Clamped before scaling, so values above 1 do not wrap round; 0.5 becomes 127.5 and rounds to
    // 128.
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// The screen surface is kept only in ARGB8888, because the direct writers treat its pixels as
// 32-bit words in that layout. With a null screen they step aside and SDL draws.
RenderDevice::RenderDevice(SDL_Renderer* renderer, SDL_Surface* screen)
    : renderer_(renderer),
      screen_(screen != nullptr && screen->format->format == SDL_PIXELFORMAT_ARGB8888 ? screen : nullptr) {
    // Room for 1024 quads, at four vertices and six indices each, before the batch has to grow.
    vertices_.reserve(4096);
    indices_.reserve(6144);
    SDL_RendererInfo info;
    // If the renderer cannot be asked, this stays false and the software shortcuts are off.
    software_ = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The renderer is not destroyed here and has to outlive this object, since its textures are
// released through it.
RenderDevice::~RenderDevice() {
    artFacts_.clear();
    for (auto& [k, t] : art_) SDL_DestroyTexture(t);
    for (auto& [k, t] : targets_) SDL_DestroyTexture(t);
    for (auto& [k, t] : colours_) SDL_DestroyTexture(t);
    for (auto& [k, a] : atlases_) SDL_DestroyTexture(a.texture);
    if (white_) SDL_DestroyTexture(white_);
    if (dot_) SDL_DestroyTexture(dot_);
    if (maskPicture_) SDL_DestroyTexture(maskPicture_);
}

namespace {

bool opaqueSurface(SDL_Surface& surface) {
    if (surface.format->Amask == 0) return true;
    // Saying no is the careful answer when the pixels cannot be read: blending draws opaque art
    // correctly too, only slower.
    if (SDL_LockSurface(&surface) != 0) return false;
    bool opaque = true;
    const int bytes = surface.format->BytesPerPixel;
    for (int y = 0; y < surface.h && opaque; ++y) {
        const Uint8* row =
            static_cast<const Uint8*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
        for (int x = 0; x < surface.w && opaque; ++x) {
            Uint32 v = 0;
            // Copied bytewise because a pixel may have fewer than four bytes and need not be
            // aligned; the missing bytes stay zero.
            std::memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * bytes,
                        static_cast<std::size_t>(std::min(bytes, 4)));
            opaque = (v & surface.format->Amask) == surface.format->Amask;
        }
    }
    SDL_UnlockSurface(&surface);
    return opaque;
}

}  // namespace

RenderDevice::ArtKey RenderDevice::exactKey(const Sprite& sprite, Vec2 pixels) {
    // Mirrored sizes share one picture, since the sign is dropped: (-40.4, 20) asks for 40 by 20.
    // The limits keep a vanishing sprite at one pixel and a huge one at 4096.
    return {sprite.id(), std::clamp(static_cast<int>(std::lround(std::abs(pixels.x))), 1, 4096),
            std::clamp(static_cast<int>(std::lround(std::abs(pixels.y))), 1, 4096)};
}

bool RenderDevice::drawsExactly(const Sprite& sprite, Vec2 pixels) const {
    constexpr float kLargest = 256;
    constexpr int kMostSizes = 32;
    // Written as a negation so that a NaN size is answered with no.
    if (!sprite.isSvg() || !(std::abs(pixels.x) <= kLargest && std::abs(pixels.y) <= kLargest)) return false;
    // A size already made costs nothing more, so it stays exact even when the sprite has used up
    // its count of sizes.
    if (art_.contains(exactKey(sprite, pixels))) return true;
    const auto sizes = exactSizes_.find(sprite.id());
    // Bounds the textures that a steadily growing or shrinking sprite can leave behind: after 32
    // exact sizes, a new one is refused.
    return sizes == exactSizes_.end() || sizes->second < kMostSizes;
}

SDL_FRect RenderDevice::onWholePixels(const SDL_FRect& dst) {
    // The centre is kept as nearly as whole pixels allow: x 10.3 with width 20.6 becomes width 21,
    // and 10.3 - 0.2 rounds to x 10.
    const float w = std::max(1.0f, std::round(dst.w)), h = std::max(1.0f, std::round(dst.h));
    return {std::round(dst.x + (dst.w - w) / 2), std::round(dst.y + (dst.h - h) / 2), w, h};
}

// Finds or makes the texture for a sprite. Bitmap art has one, at its own size, whatever is asked;
// SVG art is rasterised either at the exact size or at the next step up, so that nearby sizes
// share a texture.
SDL_Texture* RenderDevice::sprite(const Sprite& sprite, Vec2 pixels, bool exact) {
    int w = static_cast<int>(sprite.pixelSize().x), h = static_cast<int>(sprite.pixelSize().y);
    if (sprite.isSvg() && exact) {
        const ArtKey own = exactKey(sprite, pixels);
        w = own.w;
        h = own.h;
    } else if (sprite.isSvg()) {
        // Quarter-octave steps, from an eighth to 4096 pixels.
        float scale =
            std::max(std::abs(pixels.x) / sprite.pixelSize().x, std::abs(pixels.y) / sprite.pixelSize().y);
        scale = std::clamp(scale, 0.125f, 4096.0f / std::max(sprite.pixelSize().x, sprite.pixelSize().y));
        // Rounded up, so that art is shrunk rather than enlarged: a scale of 1.1 gives 2^(1/4),
        // about 1.19. The small subtraction keeps a scale that sits on a step from being lifted to
        // the next by rounding.
        float stepped = std::exp2(std::ceil(std::log2(scale) * 4 - 1e-4f) / 4);
        w = std::max(1, static_cast<int>(std::ceil(sprite.pixelSize().x * stepped)));
        h = std::max(1, static_cast<int>(std::ceil(sprite.pixelSize().y * stepped)));
    }
    ArtKey key{sprite.id(), w, h};
    if (auto it = art_.find(key); it != art_.end()) return it->second;
    SDL_Surface* surface = nullptr;
    if (sprite.isSvg()) {
        SDL_RWops* rw = SDL_RWFromFile(sprite.file().c_str(), "rb");
        if (rw) {
            surface = IMG_LoadSizedSVG_RW(rw, w, h);
            SDL_RWclose(rw);
        }
    } else {
        surface = IMG_Load(sprite.file().c_str());
    }
    // In the screen's own format, so that copies of it need no conversion of each pixel.
    if (surface != nullptr && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    // A failed load or conversion leaves the surface null, so the one test below covers those and
    // the texture itself. Nothing has been entered in the maps by then.
    SDL_Texture* t = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    const bool opaque = surface != nullptr && opaqueSurface(*surface);
    if (surface) SDL_FreeSurface(surface);
    if (t == nullptr) throw std::runtime_error("cannot draw '" + sprite.file() + "': " + SDL_GetError());
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    art_.emplace(key, t);
    // Counted only when a texture was really made; this is the count that drawsExactly compares
    // with its limit.
    if (sprite.isSvg() && exact) ++exactSizes_[sprite.id()];
    artFacts_.emplace(t, ArtFacts{nullptr, 0, 0, false, opaque});
    return t;
}

SDL_Texture* RenderDevice::target(const Texture& texture) {
    // Keyed by the address of the Texture, not by its name or size.
    if (auto it = targets_.find(&texture); it != targets_.end()) return it->second;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       texture.width(), texture.height());
    if (t == nullptr)
        throw std::runtime_error("no render target '" + texture.name() + "': " + SDL_GetError());
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    targets_.emplace(&texture, t);
    return t;
}

void RenderDevice::prepare(const Texture& texture, bool withColour) {
    const bool made = targets_.count(&texture) != 0 && (!withColour || colours_.count(&texture) != 0);
    if (made) return;
    drawnParts(texture);
    if (withColour) colourParts_.try_emplace(&texture);
    // Waiting triangles belong to the target that is bound now, so they go out before it changes.
    flush();
    SDL_Texture* was = SDL_GetRenderTarget(renderer_);
    // Cleared once, so that their memory is in place before the first picture.
    SDL_SetRenderTarget(renderer_, target(texture));
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    if (withColour) {
        SDL_Texture*& colour = colours_[&texture];
        if (colour == nullptr) {
            colour = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                       texture.width(), texture.height());
            if (colour == nullptr)
                throw std::runtime_error("no colour target '" + texture.name() + "': " + SDL_GetError());
            // Adding suits this texture because it holds colours already weighted by their alpha,
            // and black in it changes nothing.
            SDL_SetTextureBlendMode(colour, SDL_BLENDMODE_ADD);
            SDL_SetTextureScaleMode(colour, SDL_ScaleModeLinear);
        }
        SDL_SetRenderTarget(renderer_, colour);
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderTarget(renderer_, was);
}

const PictureParts& RenderDevice::drawnParts(const Texture& texture) {
    auto [it, added] = drawn_.try_emplace(&texture);
    // A picture nobody has measured counts as drawn all over: copying clear pixels costs time,
    // while leaving out drawn ones would lose part of the picture.
    if (added) it->second.add(SDL_Rect{0, 0, texture.width(), texture.height()});
    return it->second;
}

void RenderDevice::keepDrawnParts(const Texture& texture) {
    PictureParts& parts = drawn_[&texture];
    // Replaces the earlier parts instead of adding to them. Draws may reach past the edge of the
    // texture, hence the cut to its size.
    parts = touchedParts_;
    parts.clipTo(SDL_Rect{0, 0, texture.width(), texture.height()});
}

void RenderDevice::touch(float x0, float y0, float x1, float y1) {
    // A pixel more on each side for the rasterizer's rounding.
    const int ax = static_cast<int>(std::floor(x0)) - 1, ay = static_cast<int>(std::floor(y0)) - 1;
    // Both ends are widened outwards: a span from 2.5 to 7.2 is recorded as 1 to 9.
    const int bx = static_cast<int>(std::ceil(x1)) + 1, by = static_cast<int>(std::ceil(y1)) + 1;
    if (touched_.w <= 0 || touched_.h <= 0) {
        touched_ = {ax, ay, bx - ax, by - ay};
        touchedParts_.add(touched_);
        return;
    }
    // Two records are kept: touchedParts_ with the separate areas, and touched_ with one box
    // around them all.
    touchedParts_.add(SDL_Rect{ax, ay, bx - ax, by - ay});
    const int lx = std::min(touched_.x, ax), ly = std::min(touched_.y, ay);
    const int hx = std::max(touched_.x + touched_.w, bx), hy = std::max(touched_.y + touched_.h, by);
    touched_ = {lx, ly, hx - lx, hy - ly};
}

// Copies the picture's colours, without its alpha, into a second texture. Blending onto a clear
// target has already multiplied them by their alpha, and drawPremultiplied needs them in that
// form.
void RenderDevice::keepColour(const Texture& texture) {
    prepare(texture, true);
    SDL_Texture* picture = target(texture);
    SDL_Texture* colour = colours_[&texture];
    flush();
    SDL_Texture* was = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, colour);
    // The software renderer draws quads as tinted copies and leaves the tint on the texture.
    SDL_SetTextureColorMod(picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture, 255);
    // Blending here would multiply the colours by alpha a second time and darken soft edges.
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    // Only what the picture covers, once what the last one covered is black again.
    PictureParts& kept = colourParts_[&texture];
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    for (const SDL_Rect& r : kept.rects()) SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Replaced only after the old parts were painted black; the new list is both what is copied
    // now and what the next call has to erase.
    kept = drawnParts(texture);
    for (const SDL_Rect& part : kept.rects()) SDL_RenderCopy(renderer_, picture, &part, &part);
    SDL_RenderFlush(renderer_);  // queued draws may read the blend mode when they run
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, was);
}

// Blends a premultiplied picture in two passes, since the usual blend would weight its colours by
// alpha again. The first draws it in black, which only dims what lies below by the picture's
// alpha; the second adds the kept colours.
void RenderDevice::drawPremultiplied(const Texture& texture, const SDL_Vertex* vertices, int count,
                                     const int* indices, int indexCount, SDL_Color color) {
    auto it = colours_.find(&texture);
    if (it == colours_.end()) return;  // nothing kept yet
    passVertices_.assign(vertices, vertices + count);
    // Over a value of 200, a picture pixel with alpha 128 leaves about 100 at full tint, and the
    // second pass adds its colour to that.
    for (SDL_Vertex& v : passVertices_) v.color = {0, 0, 0, color.a};
    triangles(target(texture), passVertices_.data(), count, indices, indexCount);
    // The added colours have no alpha left to fade them, so the tint carries it: 200 at alpha 128
    // becomes 100.
    const auto fade = [&color](Uint8 c) { return static_cast<Uint8>(c * color.a / 255); };
    for (SDL_Vertex& v : passVertices_) v.color = {fade(color.r), fade(color.g), fade(color.b), 255};
    triangles(it->second, passVertices_.data(), count, indices, indexCount);
    flush();
}

void RenderDevice::drawPremultiplied(const Texture& texture, const SDL_Rect& fromAll, const SDL_FRect& to,
                                     SDL_RendererFlip flip, SDL_Color color) {
    auto it = colours_.find(&texture);
    if (it == colours_.end()) return;  // nothing kept yet
    flush();
    // The source rectangle must not be empty, as its sides are divisors here.
    const float sx = to.w / static_cast<float>(fromAll.w), sy = to.h / static_cast<float>(fromAll.h);
    const auto fade = [&color](Uint8 c) { return static_cast<Uint8>(c * color.a / 255); };
    SDL_Texture* picture = target(texture);
    // The same two passes as with triangles, with the tint set on the textures instead of the
    // vertices.
    SDL_SetTextureColorMod(picture, 0, 0, 0);
    SDL_SetTextureAlphaMod(picture, color.a);
    SDL_SetTextureColorMod(it->second, fade(color.r), fade(color.g), fade(color.b));
    // Without a flip the plain copy: the software renderer turns every flipped copy into a
    // rotation through a temporary surface.
    auto copy = [&](SDL_Texture* t, const SDL_Rect& from, const SDL_FRect& dst) {
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(renderer_, t, &from, &dst);
        else
            SDL_RenderCopyExF(renderer_, t, &from, &dst, 0, nullptr, flip);
    };
    // Outside what the picture covers it is clear and adds nothing: only its parts are copied,
    // each to where it lies in the whole copy.
    const PictureParts& parts = drawnParts(texture);
    const bool unscaled = to.w == static_cast<float>(fromAll.w) && to.h == static_cast<float>(fromAll.h);
    // Scaled, each part sampled on its own could sit a pixel off its neighbour: groups of
    // parts that touch are copied whole.
    const std::span<const SDL_Rect> copied =
        unscaled
            ? parts.rects()
            : std::span<const SDL_Rect>(groups_.data(), static_cast<std::size_t>(parts.groups(groups_, 2)));
    for (const SDL_Rect& part : copied) {
        SDL_Rect from;
        if (!SDL_IntersectRect(&fromAll, &part, &from)) continue;
        // Both distances are taken because a flip swaps them: in a source 100 wide, a part 20 wide
        // that starts at 10 lands at 70 when mirrored.
        const float left = static_cast<float>(from.x - fromAll.x),
                    right = static_cast<float>(fromAll.x + fromAll.w - from.x - from.w);
        const float top = static_cast<float>(from.y - fromAll.y),
                    bottom = static_cast<float>(fromAll.y + fromAll.h - from.y - from.h);
        const SDL_FRect dst{to.x + ((flip & SDL_FLIP_HORIZONTAL) ? right : left) * sx,
                            to.y + ((flip & SDL_FLIP_VERTICAL) ? bottom : top) * sy,
                            static_cast<float>(from.w) * sx, static_cast<float>(from.h) * sy};
        touch(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
        copy(picture, from, dst);
        copy(it->second, from, dst);
    }
    // A tint stays on its texture until it is changed, so both are put back for the next user.
    SDL_SetTextureColorMod(picture, 255, 255, 255);
    SDL_SetTextureAlphaMod(picture, 255);
    SDL_SetTextureColorMod(it->second, 255, 255, 255);
}

SDL_Texture* RenderDevice::fontAtlas(Font& font) {
    Atlas& a = atlases_[font.id()];
    if (a.texture == nullptr) {
        a.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      font.atlas()->w, font.atlas()->h);
        if (a.texture == nullptr)
            throw std::runtime_error(std::string("no glyph texture: ") + SDL_GetError());
        SDL_SetTextureBlendMode(a.texture, SDL_BLENDMODE_BLEND);
        // Set to a version the font does not have, so that the test below fills the new texture at
        // once.
        a.version = font.version() + 1;
    }
    if (a.version != font.version()) {
        // Waiting triangles may show glyphs from the atlas as it was, so they are drawn before its
        // pixels change.
        flush();
        SDL_UpdateTexture(a.texture, nullptr, font.atlas()->pixels, font.atlas()->pitch);
        a.version = font.version();
    }
    return a.texture;
}

SDL_Texture* RenderDevice::white() {
    if (white_ == nullptr) {
        white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
        Uint32 px[16];
        std::fill(std::begin(px), std::end(px), 0xFFFFFFFFu);
        // The pitch is in bytes: four pixels of four bytes each.
        SDL_UpdateTexture(white_, nullptr, px, 16);
        SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    }
    return white_;
}

SDL_Texture* RenderDevice::softDot() {
    if (dot_ == nullptr) {
        constexpr int n = 32;
        std::vector<Uint32> px(std::size_t{n} * n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1,
                      dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
                // Opaque up to 0.6 of the radius, then fading evenly to nothing at the rim: at a
                // distance of 0.8 the alpha is 0.5. The corners come out negative and are clamped
                // to clear.
                float a = std::clamp((1 - std::sqrt(dx * dx + dy * dy)) * 2.5f, 0.0f, 1.0f);
                px[static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)] =
                    (static_cast<Uint32>(a * 255) << 24) | 0xFFFFFFu;
            }
        dot_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, n, n);
        SDL_UpdateTexture(dot_, nullptr, px.data(), n * 4);
        SDL_SetTextureBlendMode(dot_, SDL_BLENDMODE_BLEND);
    }
    return dot_;
}

void RenderDevice::begin(SDL_Texture* target, Color clear) {
    // The batch belongs to the target bound so far; after the switch it would land in the new one.
    flush();
    SDL_SetRenderTarget(renderer_, target);
    SDL_Color c = toSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

RotationFrames* RenderDevice::turnedFrames(SDL_Texture* art, ArtFacts& turned, int w, int h) {
    // The first size asked for decides: its frames serve later sizes, and a refusal is remembered
    // so that the size is not tried again. The result stays owned by turned.
    if (turned.frames || turned.tooLarge) return turned.frames.get();
    if (!RotationFrames::keepsFrames(w, h)) {
        turned.tooLarge = true;
        return nullptr;
    }
    // The art's pixels at that size, read back through a render target: a texture keeps no
    // surface to read.
    SDL_Texture* scratch =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    const auto release = [&] {
        if (pixels) SDL_FreeSurface(pixels);
        if (scratch) SDL_DestroyTexture(scratch);
    };
    if (scratch == nullptr || pixels == nullptr) {
        release();
        throw std::runtime_error(std::string("no picture to turn: ") + SDL_GetError());
    }
    SDL_Texture* was = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, scratch);
    SDL_SetTextureColorMod(art, 255, 255, 255);
    SDL_SetTextureAlphaMod(art, 255);
    // Copied unblended and untinted, so that the scratch texture holds the art's own colour and
    // alpha, with nothing mixed in from what it held before.
    SDL_SetTextureBlendMode(art, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, art, nullptr, nullptr);
    const int read =
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch);
    // Blend mode and target are restored before the result is looked at, so that a failed read
    // does not leave the renderer drawing into the scratch texture.
    SDL_SetTextureBlendMode(art, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, was);
    if (read != 0) {
        release();
        throw std::runtime_error(std::string("cannot read the picture to turn: ") + SDL_GetError());
    }
    try {
        turned.frames = std::make_unique<RotationFrames>(renderer_, *pixels);
    } catch (...) {
        release();
        throw;
    }
    release();
    // The size is recorded only once the frames exist; copy measures its scale against it.
    turned.w = w;
    turned.h = h;
    return turned.frames.get();
}

// Draws a texture by the cheapest way that fits: a prepared frame for turned art on a software
// renderer, an unblended copy for opaque upright art, and SDL's own copy or rotation for the rest.
void RenderDevice::copy(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_RendererFlip flip,
                        Color tint) {
    flush();
    // Only textures made by sprite() have facts, so others, such as render targets, take the
    // general way below.
    auto it = software_ && angle != 0 && flip == SDL_FLIP_NONE ? artFacts_.find(texture) : artFacts_.end();
    if (it != artFacts_.end() && dst.w >= 1 && dst.h >= 1) {
        const int w = static_cast<int>(std::lround(dst.w)), h = static_cast<int>(std::lround(dst.h));
        ArtFacts& turned = it->second;
        RotationFrames* frames = turnedFrames(texture, turned, w, h);
        // These count only when there are frames: for art too large to have them, turned.w and
        // turned.h stay 0.
        const float sx = dst.w / static_cast<float>(turned.w), sy = dst.h / static_cast<float>(turned.h);
        const bool own = w == turned.w && h == turned.h;
        // Otherwise only a picture scaled alike along both axes, to within a pixel, turns into
        // a scaled frame.
        const float pixel = 1.0f / static_cast<float>(std::min(turned.w, turned.h));
        // For frames made at 100 by 100, a request of 50 by 50.4 differs by 0.004 in scale, within
        // the 0.005 allowed. At 50 by 51 it differs by 0.01 and SDL rotates the art instead.
        if (frames != nullptr && (own || std::abs(sx - sy) <= pixel * std::max(sx, sy))) {
            const SDL_Color c = toSdl(tint);
            // Faded in the frame itself: a faded copy is the software renderer's slow blend.
            const RotationFrames::Frame frame = frames->nearest(angle, c.a);
            const float fw = static_cast<float>(frames->frameWidth()) * (own ? 1 : sx),
                        fh = static_cast<float>(frames->frameHeight()) * (own ? 1 : sy);
            // The frame is larger than the art, to have room for its corners, so it is centred on
            // the same point: a frame 30 wide for art 20 wide at x 10 starts at x 5.
            SDL_FRect to{dst.x + (dst.w - fw) / 2, dst.y + (dst.h - fh) / 2, fw, fh};
            // Only the part of the frame that is not clear (a star is a fraction of its frame).
            const SDL_Rect from = frame.drawn;
            if (SDL_RectEmpty(&from)) return;
            if (own) {
                // At its own size, on whole pixels: a plain copy without a stretch.
                to = {std::round(to.x) + static_cast<float>(from.x),
                      std::round(to.y) + static_cast<float>(from.y), static_cast<float>(from.w),
                      static_cast<float>(from.h)};
            } else {
                to = {to.x + static_cast<float>(from.x) * sx, to.y + static_cast<float>(from.y) * sy,
                      static_cast<float>(from.w) * sx, static_cast<float>(from.h) * sy};
            }
            touch(to.x, to.y, to.x + to.w, to.y + to.h);
            SDL_SetTextureColorMod(frame.texture, c.r, c.g, c.b);
            // The alpha of the tint is already in the chosen frame; setting it here too would fade
            // the picture twice.
            SDL_SetTextureAlphaMod(frame.texture, 255);
            SDL_RenderCopyF(renderer_, frame.texture, &from, &to);
            return;
        }
    }
    if (angle == 0) {
        touch(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    } else {
        // Half the diagonal reaches the corners at whatever angle: 25 for art of 30 by 40. The
        // recorded area may be larger than what is drawn, but not smaller.
        const float r = std::sqrt(dst.w * dst.w + dst.h * dst.h) / 2, cx = dst.x + dst.w / 2,
                    cy = dst.y + dst.h / 2;
        touch(cx - r, cy - r, cx + r, cy + r);
    }
    // The tint set here stays on the texture. flush resets it before a batch, whose vertices carry
    // their own colours.
    SDL_Color c = toSdl(tint);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // Art without a see-through pixel (the sheet's paper), upright and not faded, covers what
    // lies below: copied as it is, many times cheaper than blended on a software renderer.
    const auto art = software_ && angle == 0 && c.a == 255 ? artFacts_.find(texture) : artFacts_.end();
    if (flip == SDL_FLIP_NONE && art != artFacts_.end() && art->second.opaque) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
        SDL_RenderFlush(renderer_);  // queued draws may read the blend mode when they run
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else if (angle == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    } else {
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angle, nullptr, flip);
    }
}

void RenderDevice::copyOpaque(SDL_Texture* texture, const SDL_FRect& dst) {
    flush();
    touch(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    // The caller's blend mode is put back afterwards, as it need not be the usual one; this value
    // stands in if it cannot be read.
    SDL_BlendMode was = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &was);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    SDL_RenderFlush(renderer_);  // queued draws may read the blend mode when they run
    SDL_SetTextureBlendMode(texture, was);
}

void RenderDevice::fill(const SDL_FRect& dst, SDL_Color color) {
    flush();
    // Recorded before the way is chosen, so that a fill written straight to the screen is counted
    // as well.
    touch(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
    if (fillOnScreen(dst, color)) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &dst);
}

// Corners run around the quad from the one at uvMin, with the second along u. The two triangles
// share the diagonal from corner 0 to corner 2, so another order would fold the picture.
void RenderDevice::quad(SDL_Texture* texture, const Vec2 (&p)[4], Vec2 uvMin, Vec2 uvMax, SDL_Color color) {
    const SDL_Vertex v[4] = {
        {{p[0].x, p[0].y}, color, {uvMin.x, uvMin.y}},
        {{p[1].x, p[1].y}, color, {uvMax.x, uvMin.y}},
        {{p[2].x, p[2].y}, color, {uvMax.x, uvMax.y}},
        {{p[3].x, p[3].y}, color, {uvMin.x, uvMax.y}},
    };
    static constexpr int idx[6] = {0, 1, 2, 0, 2, 3};
    triangles(texture, v, 4, idx, 6);
}

void RenderDevice::triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                             int indexCount) {
    // A batch holds one texture, or none for plain colour. Changing it sends what is waiting, so
    // draws that share a texture are cheapest when they come one after another.
    if (texture != batchTexture_) flush();
    batchTexture_ = texture;
    if (count > 0) {
        // One box around the whole call: a quad records little more than itself, while a large
        // mesh also records the gaps inside its box.
        float x0 = vertices[0].position.x, y0 = vertices[0].position.y, x1 = x0, y1 = y0;
        for (int i = 1; i < count; ++i) {
            x0 = std::min(x0, vertices[i].position.x);
            y0 = std::min(y0, vertices[i].position.y);
            x1 = std::max(x1, vertices[i].position.x);
            y1 = std::max(y1, vertices[i].position.y);
        }
        touch(x0, y0, x1, y1);
    }
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + count);
    // Indices arrive counted from the caller's first vertex and are moved behind those already
    // waiting: after one quad, 0, 1, 2 becomes 4, 5, 6.
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
}

void RenderDevice::drawMask(const CoverageMask& mask, SDL_Color color) {
    const SDL_Rect& box = mask.box();
    // An empty box or a clear colour changes nothing, so the batch is not broken up for it.
    if (box.w <= 0 || box.h <= 0 || color.a == 0) return;
    flush();
    touch(static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.x + box.w),
          static_cast<float>(box.y + box.h));
    if (blendOnScreen(mask, color)) return;
    if (box.w > maskWidth_ || box.h > maskHeight_) {
        if (maskPicture_) SDL_DestroyTexture(maskPicture_);
        // Grows to the largest width and height seen, each by itself: from 100 by 20, a mask of 50
        // by 40 leads to 100 by 40. Later masks reuse it.
        maskWidth_ = std::max(maskWidth_, box.w);
        maskHeight_ = std::max(maskHeight_, box.h);
        maskPicture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                         maskWidth_, maskHeight_);
        if (maskPicture_ == nullptr) {
            // With both sizes back at zero, the next mask tries again to make the texture.
            maskWidth_ = maskHeight_ = 0;
            throw std::runtime_error(std::string("no picture for a mask: ") + SDL_GetError());
        }
        SDL_SetTextureBlendMode(maskPicture_, SDL_BLENDMODE_BLEND);
    }
    // Only the corner that this mask needs is written and copied, so older pixels beyond it do not
    // show.
    const SDL_Rect from{0, 0, box.w, box.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(maskPicture_, &from, &pixels, &pitch) != 0)
        throw std::runtime_error(std::string("cannot write a mask: ") + SDL_GetError());
    mask.writeArgb(color, pixels, pitch);
    SDL_UnlockTexture(maskPicture_);
    SDL_RenderCopy(renderer_, maskPicture_, &from, &box);
}

// Decides whether rect can be written straight into the screen surface. False means SDL has to
// draw it; true means the caller takes over, with part as the visible piece, possibly empty, and
// at as where the corner of rect falls. The device's own batch must be flushed before, as the SDL
// flush here knows nothing of it.
bool RenderDevice::onScreen(const SDL_Rect& rect, SDL_Rect& part, SDL_Point& at) {
    if (screen_ == nullptr || SDL_GetRenderTarget(renderer_) != nullptr) return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    // Under a scale, a pixel of rect is not a pixel of the surface.
    if (sx != 1 || sy != 1) return false;
    // What SDL holds back is drawn below.
    SDL_RenderFlush(renderer_);
    // Emptied first, so that the early returns of true below mean there is nothing to see.
    part = {0, 0, 0, 0};
    // Where SDL would draw: moved by the viewport, cut to the clip rect (which lies in the
    // viewport), the viewport and the surface.
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer_, &view);
    SDL_Rect within = view;
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer_, &clip);
        // SDL gives the clip rectangle relative to the viewport; the surface needs it from its own
        // corner.
        clip.x += view.x;
        clip.y += view.y;
        if (!SDL_IntersectRect(&view, &clip, &within)) return true;
    }
    const SDL_Rect surface{0, 0, screen_->w, screen_->h};
    SDL_Rect screen{};
    if (!SDL_IntersectRect(&within, &surface, &screen)) return true;
    at = {rect.x + view.x, rect.y + view.y};
    const SDL_Rect on{at.x, at.y, rect.w, rect.h};
    SDL_IntersectRect(&on, &screen, &part);
    return true;
}

bool RenderDevice::blendOnScreen(const CoverageMask& mask, SDL_Color color) {
    SDL_Rect part{};
    SDL_Point at{};
    if (!onScreen(mask.box(), part, at)) return false;
    if (SDL_RectEmpty(&part)) return true;
    if (SDL_MUSTLOCK(screen_) && SDL_LockSurface(screen_) != 0)
        throw std::runtime_error(std::string("cannot draw on the screen: ") + SDL_GetError());
    // The first rectangle is counted inside the mask: a box that starts at x -5 has its visible
    // part at 0, so reading begins at column 5. The pointer is moved to the same pixel on the
    // surface, at four bytes each.
    mask.blendArgb(color, {part.x - at.x, part.y - at.y, part.w, part.h},
                   static_cast<Uint8*>(screen_->pixels) +
                       static_cast<std::ptrdiff_t>(part.y) * screen_->pitch +
                       static_cast<std::ptrdiff_t>(part.x) * 4,
                   screen_->pitch);
    if (SDL_MUSTLOCK(screen_)) SDL_UnlockSurface(screen_);
    return true;
}

namespace {

// One colour blended over a row as SDL blends a filled rectangle: the colour premultiplied by
// its alpha, plus what lies below weighted by the rest, each product divided by 255 rounding
// down. Red with blue and alpha with green share a 32-bit lane, so that the loop vectorizes.
void blendFillRow(Uint32* row, int n, SDL_Color c) {
    const Uint32 a = c.a, inva = 255 - a;
    const auto times = [](Uint32 v, Uint32 by) { return v * by / 255; };
    // The colour's share is the same for the whole row, so it is worked out once: 200 at alpha 128
    // gives 100.
    const Uint32 rb = times(c.r, a) << 16 | times(c.b, a), ag = a << 16 | times(c.g, a);
    for (int x = 0; x < n; ++x) {
        const Uint32 p = row[x];
        // Each 16-bit field holds at most 255 * 255, and (v + 1 + v / 256) / 256 is v / 255 there.
        const Uint32 lo = (p & 0x00FF00FFu) * inva, hi = ((p >> 8) & 0x00FF00FFu) * inva;
        // For 255 * 127 = 32385 the sum is 32385 + 1 + 126 = 32512, and 32512 / 256 is 127, with
        // no division in the loop.
        const Uint32 loDiv = ((lo + 0x00010001u + ((lo >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        const Uint32 hiDiv = ((hi + 0x00010001u + ((hi >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        // The parts cannot carry into the next field: what lies below adds at most 255 - a and the
        // colour at most a, together 255.
        row[x] = (loDiv + rb) | (hiDiv + ag) << 8;
    }
}

}  // namespace

bool RenderDevice::fillOnScreen(const SDL_FRect& dst, SDL_Color color) {
    // Whole pixels only: SDL's rounding of a rectangle between pixels is its own.
    const SDL_Rect rect{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                        static_cast<int>(dst.h)};
    // The casts drop fractions, so comparing back finds them: 10.5 becomes 10, differs, and is
    // left to SDL. Empty and negative sizes go the same way.
    if (static_cast<float>(rect.x) != dst.x || static_cast<float>(rect.y) != dst.y ||
        static_cast<float>(rect.w) != dst.w || static_cast<float>(rect.h) != dst.h || rect.w < 1 ||
        rect.h < 1)
        return false;
    SDL_Rect part{};
    SDL_Point at{};
    if (!onScreen(rect, part, at)) return false;
    // Reports the fill as done, since a clear colour would leave the pixels as they are.
    if (SDL_RectEmpty(&part) || color.a == 0) return true;
    if (SDL_MUSTLOCK(screen_) && SDL_LockSurface(screen_) != 0)
        throw std::runtime_error(std::string("cannot draw on the screen: ") + SDL_GetError());
    // Row by row through the pitch, which may be larger than the width times four.
    for (int y = part.y; y < part.y + part.h; ++y)
        blendFillRow(reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen_->pixels) +
                                               static_cast<std::ptrdiff_t>(y) * screen_->pitch) +
                         part.x,
                     part.w, color);
    if (SDL_MUSTLOCK(screen_)) SDL_UnlockSurface(screen_);
    return true;
}

void RenderDevice::flush() {
    if (!indices_.empty()) {
        if (batchTexture_) {
            // The vertices carry the tint, so one left behind by an earlier copy would be
            // multiplied in as well.
            SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
            SDL_SetTextureAlphaMod(batchTexture_, 255);
        } else {
            // Without a texture, SDL blends geometry by the renderer's draw mode, which keepColour
            // and others change.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    // Clearing keeps the memory for the next batch. The texture is forgotten too, so the next call
    // starts a batch of its own.
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

}  // namespace crease
