#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/base/math_types.hpp"
#include "platform/render/coverage_mask.hpp"
#include "platform/render/picture_parts.hpp"
#include "platform/render/rotation_frames.hpp"

namespace crease {

class Sprite;
class Texture;
class Font;

// How world units reach the pixels of the picture being drawn (y down, as SDL draws).
struct View {
    Vec2 center;
    float halfWidth = 8.888889f, halfHeight = 5;
    float width = 1280, height = 720;  // of the picture, in render units
    float rasterScale = 1;             // output pixels per render unit (high-DPI screens)

    Vec2 toPixels(Vec2 world) const {
        return {(world.x - center.x) / (2 * halfWidth) * width + width / 2,
                height / 2 - (world.y - center.y) / (2 * halfHeight) * height};
    }
    float pixelsPerUnit() const { return height / (2 * halfHeight); }
};

SDL_Color toSdl(Color c);

// Draws on one SDL renderer: window, software surface or render target. Keeps the pictures of
// art drawn at the sizes asked for (SVG is drawn again for a new size, in steps of a quarter
// octave so that animated sizes do not redraw it every frame), the render targets and the
// glyph atlases, and batches textured triangles of one texture into one SDL_RenderGeometry call.
class RenderDevice {
public:
    // `screen`: the ARGB8888 software surface the renderer draws the screen on, where the game
    // owns it. Masks drawn on the screen are then blended into its pixels on the CPU, many times
    // cheaper than SDL's blended copy.
    explicit RenderDevice(SDL_Renderer* renderer, SDL_Surface* screen = nullptr);
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    SDL_Renderer* sdl() const { return renderer_; }
    float rasterScale() const { return rasterScale_; }
    void setRasterScale(float s) { rasterScale_ = s; }

    // The art drawn for `pixels` output pixels (bitmaps keep their own size). `exact`: at that
    // size to the pixel, for a picture that keeps its size and is copied in parts, which then
    // meet without a seam.
    SDL_Texture* sprite(const Sprite& sprite, Vec2 pixels, bool exact = false);
    // Whether upright art drawn at `pixels` is drawn from a picture of that size to the pixel:
    // small art is, so that it is sharp and copied without a stretch, a software renderer's
    // slowest copy. Its sizes come in whole pixels, and art has pictures of at most a few dozen
    // sizes (a breathing slime has a dozen; a blink that squashes a face to any height draws the
    // rest at stepped sizes), so that their number stays small; large art (a page that zooms)
    // keeps the stepped sizes.
    bool drawsExactly(const Sprite& sprite, Vec2 pixels) const;
    // The rectangle of whole pixels, centred where `dst` is, that a picture drawn exactly for
    // it covers with a plain copy.
    static SDL_FRect onWholePixels(const SDL_FRect& dst);
    SDL_Texture* target(const Texture& texture);
    // A picture drawn over a clear background holds its colour premultiplied by its alpha,
    // which SDL cannot blend on every renderer. keepColour copies the colour of the render
    // target into a second target without alpha; drawPremultiplied then lays the picture over
    // what is drawn in two passes, darkening by its alpha and adding the colour, tinted by
    // `color` (its alpha fades the whole picture).
    void keepColour(const Texture& texture);
    // Makes the render target, and its colour twin when asked, ahead of their first picture,
    // so that the frame which takes it does not pay for them.
    void prepare(const Texture& texture, bool withColour);
    // What the last picture drawn into the render target covers, in its pixels (all of it when
    // nothing told).
    const PictureParts& drawnParts(const Texture& texture);
    // What was drawn since the last reset is what the render target's last picture covers.
    void keepDrawnParts(const Texture& texture);
    // Everything drawn since the last reset lies inside touched(), and inside touchedParts().
    void resetTouched() {
        touched_ = {0, 0, 0, 0};
        touchedParts_.clear();
    }
    SDL_Rect touched() const { return touched_; }
    const PictureParts& touchedParts() const { return touchedParts_; }
    void setTouched(const SDL_Rect& r) {
        touched_ = r;
        touchedParts_.clear();
        touchedParts_.add(r);
    }
    // The same for one upright rectangle of the picture, as two plain copies of what it covers
    // (each part at its own size, the bounds of the parts when scaled, so that no seam between
    // parts shows): on a software renderer many times cheaper than textured triangles.
    void drawPremultiplied(const Texture& texture, const SDL_Rect& from, const SDL_FRect& to,
                           SDL_RendererFlip flip, SDL_Color color);
    // Drawing happens on the CPU, where textured triangles are slow and plain copies fast.
    bool software() const { return software_; }
    void drawPremultiplied(const Texture& texture, const SDL_Vertex* vertices, int count, const int* indices,
                           int indexCount, SDL_Color color);
    SDL_Texture* fontAtlas(Font& font);
    SDL_Texture* white();
    SDL_Texture* softDot();

    // Starts drawing into a render target (null: the screen) and clears it.
    void begin(SDL_Texture* target, Color clear);
    // A turned copy of art on a software renderer copies the nearest of its frames turned ahead.
    void copy(SDL_Texture* texture, const SDL_FRect& dst, double angle, SDL_RendererFlip flip, Color tint);
    // A picture without see-through pixels, copied as it is.
    void copyOpaque(SDL_Texture* texture, const SDL_FRect& dst);
    // One colour blended over a rectangle, in render units.
    void fill(const SDL_FRect& dst, SDL_Color color);
    // Corners clockwise from top left, in render units; uv in 0..1.
    void quad(SDL_Texture* texture, const Vec2 (&corners)[4], Vec2 uvMin, Vec2 uvMax, SDL_Color color);
    void triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count, const int* indices,
                   int indexCount);
    // Triangles in their vertices' colours alone: on a software renderer many times cheaper
    // than the same on a white texture.
    void plainTriangles(const SDL_Vertex* vertices, int count, const int* indices, int indexCount) {
        triangles(nullptr, vertices, count, indices, indexCount);
    }
    // A mask of the device's own, for one drawer at a time: its buffers keep their size.
    CoverageMask& mask() { return mask_; }
    // `color` with its alpha weighted by the mask, blended over the mask's box: straight into
    // the screen's pixels where the device owns them, otherwise in one unscaled copy of a
    // picture kept for it, grown only when a larger box comes.
    void drawMask(const CoverageMask& mask, SDL_Color color);
    void flush();

    std::size_t cachedPictures() const { return art_.size(); }

private:
    struct ArtKey {
        std::uint64_t sprite;
        int w, h;
        bool operator==(const ArtKey&) const = default;
    };
    struct ArtHash {
        std::size_t operator()(const ArtKey& k) const {
            return std::hash<std::uint64_t>()(k.sprite) ^ (std::size_t(k.w) * 73856093u) ^
                   (std::size_t(k.h) * 19349663u);
        }
    };
    struct Atlas {
        SDL_Texture* texture = nullptr;
        std::uint32_t version = 0;
    };

    SDL_Renderer* renderer_;
    SDL_Surface* screen_;
    bool software_ = false;
    float rasterScale_ = 1;
    std::unordered_map<ArtKey, SDL_Texture*, ArtHash> art_;
    // How many pictures of its own sizes each art has.
    std::unordered_map<std::uint64_t, int> exactSizes_;
    static ArtKey exactKey(const Sprite& sprite, Vec2 pixels);
    std::unordered_map<const Texture*, SDL_Texture*> targets_;
    std::unordered_map<const Texture*, SDL_Texture*> colours_;
    std::unordered_map<const Texture*, PictureParts> drawn_;
    std::unordered_map<const Texture*, PictureParts> colourParts_;
    // What is known of every art picture: whether it has a see-through pixel, and its turned
    // frames once it was first drawn turned, at the size it was drawn at then, so that a picture
    // that keeps its size copies them unscaled.
    struct ArtFacts {
        std::unique_ptr<RotationFrames> frames;
        int w = 0, h = 0;
        bool tooLarge = false;
        bool opaque = false;  // no see-through pixel
    };
    std::unordered_map<SDL_Texture*, ArtFacts> artFacts_;
    // Null for a picture too large to keep frames of.
    RotationFrames* turnedFrames(SDL_Texture* art, ArtFacts& turned, int w, int h);
    SDL_Rect touched_{0, 0, 0, 0};
    PictureParts touchedParts_;
    std::array<SDL_Rect, PictureParts::kCapacity> groups_{};
    void touch(float x0, float y0, float x1, float y1);
    std::vector<SDL_Vertex> passVertices_;
    std::unordered_map<std::uint64_t, Atlas> atlases_;
    SDL_Texture* white_ = nullptr;
    SDL_Texture* dot_ = nullptr;
    CoverageMask mask_;
    SDL_Texture* maskPicture_ = nullptr;
    int maskWidth_ = 0, maskHeight_ = 0;
    // Where on the screen's pixels SDL would draw `rect`, at `at` before the clip and the edges
    // cut it to `part` (empty when nothing shows); SDL's queue is drawn first. False when the
    // device cannot draw there itself: the screen is not the device's, not drawn on now, or
    // scaled.
    bool onScreen(const SDL_Rect& rect, SDL_Rect& part, SDL_Point& at);
    // False where the mask must be copied.
    bool blendOnScreen(const CoverageMask& mask, SDL_Color color);
    // A blended fill on whole pixels of the screen, straight into them: several times faster
    // than SDL's, with its rounding. False where SDL must fill.
    bool fillOnScreen(const SDL_FRect& dst, SDL_Color color);

    SDL_Texture* batchTexture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace crease
