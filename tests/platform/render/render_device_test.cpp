/*
 * Draws the same masks and fills on two screens that start with identical pixels, one whose device
 * was handed the surface and one whose device was not, and compares what ends up in them. A scene
 * is set up through the raw renderer (viewport, clip rect, scale), drawn through the device, then
 * flushed, because the results are read from the surface's memory. Masks may differ by one step in
 * a channel, fills not at all. The mask test also counts SDL's allocations to tell which way the
 * device took, and compares the areas the two devices report as touched.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/render/coverage_mask.hpp"
#include "platform/render/render_device.hpp"

namespace crease::test {
namespace {

// A 160 x 120 software screen under a device, and a render target of the same size. Every
// pixel of the screen holds another colour and alpha, so that a mask is blended over many.
class Screen {
public:
    // `owned`: the device is told the screen's surface, as the headless game's is.
    explicit Screen(bool owned) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        // A failed surface leaves the renderer null as well, so the one check below catches both
        // failures.
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (renderer_ == nullptr) throw std::runtime_error(SDL_GetError());
        device_ = std::make_unique<RenderDevice>(renderer_, owned ? surface_ : nullptr);
        target_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
        if (target_ == nullptr) throw std::runtime_error(SDL_GetError());
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // The value depends on x and y alone, so any two screens begin with the same
                // pixels and can be compared after drawing. The arithmetic is unsigned so that
                // large products wrap instead of overflowing.
                std::uint32_t h =
                    static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u;
                h *= 0x9E3779B1u;
                pixel(x, y) = h ^ (h >> 15);
            }
    }
    // The order matters: the device was built on the renderer, destroying the renderer would also
    // free its textures, and the software renderer draws into the surface, which therefore goes
    // last.
    ~Screen() {
        device_.reset();
        SDL_DestroyTexture(target_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    // A copy would release the same SDL handles a second time.
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // The pitch is in bytes and may exceed the width of a row, so the row is found on a byte
    // pointer and only then indexed in 32-bit pixels: pixel(3, 2) lies 2 * pitch + 12 bytes in.
    // Coordinates are not checked.
    std::uint32_t& pixel(int x, int y) {
        return reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(surface_->pixels) +
                                                static_cast<std::ptrdiff_t>(y) * surface_->pitch)[x];
    }
    // Reads the surface itself, so commands still queued in the renderer do not show; flush first.
    // Rows are packed without padding, pixel (x, y) landing at y * 160 + x.
    std::vector<std::uint32_t> screen() {
        std::vector<std::uint32_t> all;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) all.push_back(pixel(x, y));
        return all;
    }
    std::vector<std::uint32_t> target() {
        std::vector<std::uint32_t> all(static_cast<std::size_t>(kWidth * kHeight));
        // The target in use is put back afterwards, so reading does not redirect later drawing.
        SDL_Texture* was = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, target_);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, all.data(), kWidth * 4);
        SDL_SetRenderTarget(renderer_, was);
        return all;
    }
    RenderDevice& device() { return *device_; }
    SDL_Renderer* renderer() { return renderer_; }
    SDL_Texture* renderTarget() { return target_; }

    static constexpr int kWidth = 160, kHeight = 120;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* target_ = nullptr;
    std::unique_ptr<RenderDevice> device_;
};

// Compares the four 8-bit channels separately, as a whole-word difference would depend on the
// channel: 0xFF102030 against 0xFF112030 gives 1, not 65536. `b` must be at least as long as `a`;
// empty input gives 0.
int largestDifference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int most = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int c = 0; c < 32; c += 8)
            most = std::max(
                most, std::abs(static_cast<int>((a[i] >> c) & 0xFF) - static_cast<int>((b[i] >> c) & 0xFF)));
    return most;
}

// A mask with every level from clear to full: a soft-edged lozenge over most of the box, a
// hard triangle laid half over it, and a square hole cut out of the middle.
CoverageMask maskIn(const SDL_Rect& box) {
    CoverageMask mask;
    mask.begin(box);
    const float x0 = static_cast<float>(box.x), y0 = static_cast<float>(box.y);
    const float w = static_cast<float>(box.w), h = static_cast<float>(box.h);
    // Corners are in the same coordinates as the box, not relative to it. For the box {30, 20, 90,
    // 70} they are (75, 23), (117, 55), (75, 87) and (33, 55).
    const std::vector<Vec2> lozenge{{x0 + w * 0.5f, y0 + 3},
                                    {x0 + w - 3, y0 + h * 0.5f},
                                    {x0 + w * 0.5f, y0 + h - 3},
                                    {x0 + 3, y0 + h * 0.5f}};
    mask.fill(lozenge, {}, 9, 1);
    const std::vector<Vec2> triangle{
        {x0 + 2.3f, y0 + 1.7f}, {x0 + w * 0.7f, y0 + 4.2f}, {x0 + 6.1f, y0 + h * 0.8f}};
    mask.fill(triangle, {}, 0, 0.6f);
    // A tenth of the box each way around its centre: for {30, 20, 90, 70} it runs from (70.5,
    // 51.5) to (79.5, 58.5). It is cut after both fills, so neither is laid over it again.
    const std::vector<Vec2> hole{{x0 + w * 0.45f, y0 + h * 0.45f},
                                 {x0 + w * 0.55f, y0 + h * 0.45f},
                                 {x0 + w * 0.55f, y0 + h * 0.55f},
                                 {x0 + w * 0.45f, y0 + h * 0.55f}};
    mask.cut(hole);
    return mask;
}

// On a screen whose surface the device owns a mask is blended straight into the surface's
// pixels; anywhere else it is one blended copy of a picture of it. Both give SDL's pixels,
// inside the renderer's viewport and clip rect alone, and the direct way makes no picture.
TEST(RenderDevice, AMaskBlendedStraightIntoTheScreenGivesThePixelsOfItsBlendedCopy) {
    struct Case {
        const char* name;
        SDL_Rect box;
        SDL_Color color;
        std::optional<SDL_Rect> viewport, clip;
        float scale;
        bool intoTarget;
        bool direct;  // laid into the screen's pixels
        bool showsSomething;
    };
    // Boxes and clip rects count from the viewport's corner. In the case clipped across and out of
    // its viewport, the box covers x 10 to 130 and y 15 to 95 of the screen, the clip rect x 10 to
    // 210 and y 40 to 70, and the viewport starts at x 20, which leaves x 20 to 130 and y 40 to
    // 70.
    const Case cases[] = {
        {"inside the screen", {30, 20, 90, 70}, {60, 90, 140, 255}, {}, {}, 1, false, true, true},
        {"faded, past the screen's left and bottom",
         {-25, 70, 100, 70},
         {200, 40, 10, 170},
         {},
         {},
         1,
         false,
         true,
         true},
        {"past the screen's right and top",
         {110, -30, 80, 70},
         {20, 20, 20, 90},
         {},
         {},
         1,
         false,
         true,
         true},
        {"within a clip rect",
         {30, 20, 90, 70},
         {60, 90, 140, 230},
         {},
         SDL_Rect{45, 35, 50, 40},
         1,
         false,
         true,
         true},
        {"in a viewport that its box reaches past",
         {60, 10, 100, 60},
         {250, 250, 250, 200},
         SDL_Rect{30, 20, 100, 80},
         {},
         1,
         false,
         true,
         true},
        {"in a viewport, clipped across and out of it",
         {-10, 5, 120, 80},
         {0, 0, 0, 128},
         SDL_Rect{20, 10, 110, 90},
         SDL_Rect{-10, 30, 200, 30},
         1,
         false,
         true,
         true},
        {"where the clip rect leaves nothing",
         {60, 60, 50, 40},
         {0, 0, 0, 255},
         {},
         SDL_Rect{0, 0, 20, 20},
         1,
         false,
         true,
         false},
        {"into a render target", {30, 20, 90, 70}, {60, 90, 140, 200}, {}, {}, 1, true, false, true},
        {"on a scaled screen", {10, 10, 60, 40}, {60, 90, 140, 200}, {}, {}, 2, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CoverageMask mask = maskIn(c.box);
        Screen direct(true), copied(false);
        const std::vector<std::uint32_t> before = direct.screen();
        for (Screen* s : {&direct, &copied}) {
            SDL_Renderer* r = s->renderer();
            // Comes before the viewport, clip rect and scale, since SDL gives a texture target its
            // own and settings made earlier would not carry over.
            if (c.intoTarget) s->device().begin(s->renderTarget(), Color{0.2f, 0.4f, 0.6f, 0.5f});
            if (c.viewport) SDL_RenderSetViewport(r, &*c.viewport);
            if (c.clip) SDL_RenderSetClipRect(r, &*c.clip);
            SDL_RenderSetScale(r, c.scale, c.scale);
            s->device().resetTouched();
            // Taken right before the draw and compared right after it, so that setup and flushing
            // do not enter the count.
            const int allocations = SDL_GetNumAllocations();
            s->device().drawMask(mask, c.color);
            if (s == &direct && c.direct) {
                EXPECT_EQ(SDL_GetNumAllocations(), allocations) << "no picture made";
            }
            if (s == &copied) {
                EXPECT_GT(SDL_GetNumAllocations(), allocations) << "a picture made for the copy";
            }
            // The software renderer queues its commands; without this the copied mask might not
            // yet be in the surface when it is read.
            SDL_RenderFlush(r);
        }
        const std::vector<std::uint32_t> screen = direct.screen();
        EXPECT_LE(largestDifference(screen, copied.screen()), 1);
        // Two screens left untouched would also agree, so the result is held against the starting
        // pixels too. It must equal them when the clip rect leaves nothing or the mask went into
        // the target.
        EXPECT_EQ(screen != before, c.showsSomething && !c.intoTarget);
        if (c.intoTarget) {
            EXPECT_LE(largestDifference(direct.target(), copied.target()), 1);
        }
        const SDL_Rect a = direct.device().touched(), b = copied.device().touched();
        EXPECT_TRUE(SDL_RectEquals(&a, &b));
    }
}

// A blended fill on whole pixels of a screen the device owns is worked out in its pixels, the
// same as SDL's, for every alpha, inside the viewport and the clip rect alone.
TEST(RenderDevice, ABlendedFillStraightIntoTheScreenGivesThePixelsOfSDLsFill) {
    struct Case {
        const char* name;
        SDL_FRect rect;
        std::optional<SDL_Rect> viewport, clip;
    };
    // In the viewport case the fill covers x 25 to 125 and y 30 to 130 of the screen, the clip
    // rect x 20 to 80 from y 25 down, and the viewport x 30 to 130 and y 20 to 100, so x 30 to 80
    // and y 30 to 100 change.
    const Case cases[] = {
        {"inside the screen", {10, 12, 120, 90}, {}, {}},
        {"past its edges", {-30, -20, 230, 80}, {}, {}},
        {"between pixels, as SDL fills it", {10.4f, 7.6f, 50.5f, 30.2f}, {}, {}},
        {"within a clip rect", {0, 0, 160, 120}, {}, SDL_Rect{25, 30, 70, 40}},
        {"in a viewport", {-5, 10, 100, 100}, SDL_Rect{30, 20, 100, 80}, SDL_Rect{-10, 5, 60, 200}},
    };
    for (const Case& c : cases) {
        // Both ends, their neighbours and two values between, where a difference in rounding or a
        // special case for clear or full alpha would show.
        for (const Uint8 alpha : {Uint8{0}, Uint8{1}, Uint8{77}, Uint8{128}, Uint8{254}, Uint8{255}}) {
            SCOPED_TRACE(testing::Message() << c.name << ", alpha " << int{alpha});
            std::vector<std::uint32_t> shown[2];
            for (const bool owned : {false, true}) {
                // A new screen for each fill, so that both ways blend over the same untouched
                // pattern.
                Screen screen(owned);
                if (c.viewport) SDL_RenderSetViewport(screen.renderer(), &*c.viewport);
                if (c.clip) SDL_RenderSetClipRect(screen.renderer(), &*c.clip);
                screen.device().fill(c.rect, SDL_Color{200, 90, 17, alpha});
                // The device is flushed before SDL, so that anything it hands to the renderer here
                // is carried out before the pixels are read.
                screen.device().flush();
                SDL_RenderFlush(screen.renderer());
                shown[owned] = screen.screen();
            }
            EXPECT_EQ(largestDifference(shown[0], shown[1]), 0);
            // A fill with alpha 0 changes nothing. From alpha 1 up, at least one pixel must differ
            // from a freshly made screen, or two fills that both did nothing would pass.
            if (alpha > 0) {
                EXPECT_NE(shown[0], Screen(false).screen()) << "nothing was filled";
            }
        }
    }
}

}  // namespace
}  // namespace crease::test
