#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/render/rotation_frames.hpp"

namespace crease::test {
namespace {

// A 4 x 2 picture whose pixels all differ, so that any wrong turn or mirror shows.
struct Picture {
    std::vector<Uint32> pixels{0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0,
                               0xFFC0B0A0, 0x80906000, 0xFF605040, 0xFF302010};
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 4, 2, 32, 16, SDL_PIXELFORMAT_ARGB8888);
    ~Picture() { SDL_FreeSurface(surface); }
    Uint32 at(int x, int y) const { return pixels[static_cast<std::size_t>(y * 4 + x)]; }
};

// Right angles move whole pixels: the frame holds the picture's own pixels, turned clockwise
// on the screen (y down), and clear around them.
TEST(RotationFrames, RightAnglesTurnPixelsExactlyAndClockwise) {
    Picture p;
    ASSERT_NE(p.surface, nullptr);
    struct Case {
        double degrees;
        int w, h;
        // Source pixel (x, y) lands at frame pixel where(x, y).
        SDL_Point (*where)(int x, int y);
    };
    const Case cases[] = {
        {0, 4, 2,
         [](int x, int y) {
             return SDL_Point{x, y};
         }},
        // Clockwise a quarter: the top row becomes the right column, read downwards.
        {90, 2, 4,
         [](int x, int y) {
             return SDL_Point{1 - y, x};
         }},
        {180, 4, 2,
         [](int x, int y) {
             return SDL_Point{3 - x, 1 - y};
         }},
        {-90, 2, 4,
         [](int x, int y) {
             return SDL_Point{y, 3 - x};
         }},
        {450, 2, 4,
         [](int x, int y) {
             return SDL_Point{1 - y, x};
         }},
    };
    std::vector<Uint32> out;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // Two pixels of clear border on each side.
        RotationFrames::turn(*p.surface, c.degrees, c.w + 4, c.h + 4, out);
        std::vector<Uint32> expected(static_cast<std::size_t>((c.w + 4) * (c.h + 4)), 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                const SDL_Point at = c.where(x, y);
                expected[static_cast<std::size_t>((at.y + 2) * (c.w + 4) + at.x + 2)] = p.at(x, y);
            }
        EXPECT_EQ(out, expected);
    }
}

// Between texels a clear neighbour lends no colour: the half-see-through pixel's colour stays.
TEST(RotationFrames, BlendsWithPremultipliedColourSoEdgesDoNotDarken) {
    std::vector<Uint32> px{0xFF2080E0, 0x00000000};
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), 2, 1, 32, 8, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    std::vector<Uint32> out;
    // A frame one pixel wider, so its pixel centres fall halfway between the source's.
    RotationFrames::turn(*s, 0, 3, 1, out);
    SDL_FreeSurface(s);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], 0x802080E0u);
    EXPECT_EQ(out[1], 0x802080E0u);
    EXPECT_EQ(out[2], 0u);
}

// The turn written plainly: each frame pixel samples the source at the inverse turn and blends
// its four neighbours with premultiplied colour, all in doubles.
std::vector<Uint32> plainTurn(const std::vector<Uint32>& src, int sw, int sh, double degrees, int w, int h) {
    const double a = degrees * 3.14159265358979323846 / 180, cs = std::cos(a), sn = std::sin(a);
    const auto texel = [&](int x, int y) -> Uint32 {
        return x < 0 || y < 0 || x >= sw || y >= sh ? 0 : src[static_cast<std::size_t>(y * sw + x)];
    };
    const auto byte = [](double c) { return static_cast<Uint32>(std::lround(std::min(c, 255.0))); };
    std::vector<Uint32> out(static_cast<std::size_t>(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x + 0.5 - w / 2.0, dy = y + 0.5 - h / 2.0;
            const double u = dx * cs + dy * sn + sw / 2.0 - 0.5, v = -dx * sn + dy * cs + sh / 2.0 - 0.5;
            const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
            const double tu = u - x0, tv = v - y0;
            double sum[4] = {0, 0, 0, 0};
            const std::pair<SDL_Point, double> taps[] = {{{x0, y0}, (1 - tu) * (1 - tv)},
                                                         {{x0 + 1, y0}, tu * (1 - tv)},
                                                         {{x0, y0 + 1}, (1 - tu) * tv},
                                                         {{x0 + 1, y0 + 1}, tu * tv}};
            for (const auto& [at, weight] : taps) {
                const Uint32 p = texel(at.x, at.y);
                const double pa = (p >> 24) * weight;
                sum[0] += pa;
                for (int c = 1; c < 4; ++c) sum[c] += ((p >> (24 - 8 * c)) & 255) * pa;
            }
            if (byte(sum[0]) == 0) continue;
            out[static_cast<std::size_t>(y * w + x)] = byte(sum[0]) << 24 | byte(sum[1] / sum[0]) << 16 |
                                                       byte(sum[2] / sum[0]) << 8 | byte(sum[3] / sum[0]);
        }
    return out;
}

// Any angle, into frames larger and smaller than the picture, of odd and even sizes, matches
// the plain turn to within one step a channel. The picture has solid, faint and clear pixels,
// the clear ones white so that any colour they lend shows, and rows padded with stray bytes.
TEST(RotationFrames, TurnsAsAPlainBilinearTurnDoesAtAnyAngle) {
    constexpr int sw = 7, sh = 5, pitchPixels = 8;
    std::vector<Uint32> plain(sw * sh), rows(pitchPixels * sh, 0xDEADBEEF);
    const Uint8 alphas[] = {255, 255, 0, 128, 255, 1, 200, 255, 64};
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) {
            const Uint32 alpha = alphas[(x * 3 + y * 5) % 9];
            const Uint32 colour = alpha == 0 ? 0xFFFFFFu
                                             : static_cast<Uint32>(30 * x + 20) << 16 |
                                                   static_cast<Uint32>(250 - 45 * y) << 8 |
                                                   static_cast<Uint32>((x * y * 37) % 256);
            plain[static_cast<std::size_t>(y * sw + x)] =
                rows[static_cast<std::size_t>(y * pitchPixels + x)] = alpha << 24 | colour;
        }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rows.data(), sw, sh, 32, pitchPixels * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    struct Case {
        double degrees;
        int w, h;
    };
    const Case cases[] = {{0, 9, 7},     {0.3, 11, 9},  {7.5, 10, 10}, {33.3, 11, 9},  {45, 13, 13},
                          {90, 9, 11},   {101, 12, 12}, {137, 11, 9},  {180, 9, 7},    {200, 13, 11},
                          {-45, 11, 11}, {-90, 7, 9},   {270.2, 9, 9}, {359.9, 11, 9}, {20, 5, 3},
                          {160, 4, 6},   {63, 1, 1}};
    std::vector<Uint32> out;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.degrees << " degrees into " << c.w << " x " << c.h);
        RotationFrames::turn(*s, c.degrees, c.w, c.h, out);
        const std::vector<Uint32> expected = plainTurn(plain, sw, sh, c.degrees, c.w, c.h);
        ASSERT_EQ(out.size(), expected.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            // A clear pixel's colour means nothing: against one, only alpha is compared.
            const int channels = (out[i] >> 24) == 0 || (expected[i] >> 24) == 0 ? 1 : 4;
            for (int ch = 0; ch < channels; ++ch) {
                const int shift = 24 - 8 * ch;
                const int got = static_cast<int>((out[i] >> shift) & 255),
                          want = static_cast<int>((expected[i] >> shift) & 255);
                ASSERT_LE(std::abs(got - want), 1)
                    << "pixel " << i % static_cast<std::size_t>(c.w) << ", "
                    << i / static_cast<std::size_t>(c.w) << " channel " << ch << ": " << std::hex << out[i]
                    << " against " << expected[i];
            }
        }
    }
    SDL_FreeSurface(s);
}

// Enough frames that the rim moves at most half a pixel a step, a multiple of four, bounded.
TEST(RotationFrames, FrameCountKeepsTheRimStepBelowHalfAPixel) {
    for (const SDL_Point size :
         {SDL_Point{2, 2}, SDL_Point{40, 40}, SDL_Point{64, 30}, SDL_Point{2000, 2000}}) {
        SCOPED_TRACE(size.x);
        const int n = RotationFrames::framesFor(size.x, size.y);
        EXPECT_EQ(n % 4, 0);
        EXPECT_GE(n, 16);
        EXPECT_LE(n, 1440);
        const double rim = 3.14159265358979 * std::sqrt(double(size.x) * size.x + double(size.y) * size.y);
        if (n < 1440) {
            EXPECT_LE(rim / n, 0.5);
        }
    }
}

// A picture of 32-bit pixels, and a software renderer over a small screen for the frames.
struct Pixels {
    Pixels(std::vector<Uint32> values, int w, int h)
        : px(std::move(values)),
          surface(SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888)) {}
    ~Pixels() { SDL_FreeSurface(surface); }
    std::vector<Uint32> px;
    SDL_Surface* surface;
};
struct Screen {
    explicit Screen(int side)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr) {}
    ~Screen() {
        if (renderer) SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

bool sameFrame(const RotationFrames::Frame& a, const RotationFrames::Frame& b) {
    return a.index == b.index && SDL_RectEquals(&a.source, &b.source);
}

// The nearest frame of any angle, either way round and past a whole turn; each is turned once,
// when first asked for.
TEST(RotationFrames, NearestPicksTheClosestFrameOfAnyAngleTurningEachOnce) {
    const Pixels picture(std::vector<Uint32>(16, 0xFFFFFFFF), 4, 4);
    const Screen screen(8);
    SDL_Renderer* r = screen.renderer;
    ASSERT_NE(r, nullptr);
    {
        RotationFrames frames(r, *picture.surface);
        const int n = frames.count();
        ASSERT_EQ(n, RotationFrames::framesFor(4, 4));
        EXPECT_EQ(frames.made(), 0);
        const double step = 360.0 / n;
        EXPECT_EQ(frames.frameWidth() % 2, 0);
        EXPECT_GE(frames.frameWidth(), 8);
        const RotationFrames::Frame first = frames.nearest(0);
        EXPECT_EQ(first.source.w, frames.frameWidth());
        EXPECT_TRUE(sameFrame(frames.nearest(step * 0.4), first));
        EXPECT_TRUE(sameFrame(frames.nearest(-step * 0.4), first));
        EXPECT_TRUE(sameFrame(frames.nearest(360 + step * 0.4), first));
        EXPECT_EQ(frames.made(), 1);
        EXPECT_FALSE(sameFrame(frames.nearest(step * 0.6), first));
        EXPECT_TRUE(sameFrame(frames.nearest(step * 0.6), frames.nearest(-360 + step * 1.2)));
        EXPECT_TRUE(sameFrame(frames.nearest(-step), frames.nearest(360 - step)));
        EXPECT_EQ(frames.made(), 3);

        // A turned frame holds the picture's pixels: a quarter turn of a white square is white
        // in the middle of its frame.
        const RotationFrames::Frame quarter = frames.nearest(90);
        SDL_Surface* read = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_RenderClear(r);
        const SDL_Rect to{0, 0, quarter.source.w, quarter.source.h};
        SDL_SetTextureBlendMode(quarter.texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, quarter.texture, &quarter.source, &to);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, read->pixels, read->pitch);
        EXPECT_EQ(static_cast<const Uint32*>(read->pixels)[4 * 8 + 4] & 0xFFFFFF, 0xFFFFFFu);
        SDL_FreeSurface(read);
    }
}

// A faded frame scales each pixel's alpha as a faded copy does, (a * fade) / 255 rounded down,
// and keeps its colour; asking again after another fade lays the frame anew.
TEST(RotationFrames, AFadedFrameScalesAlphaAsAFadedCopyDoes) {
    std::vector<Uint32> px{0xFF336699, 0xFE102030, 0x80FFFFFF, 0x01ABCDEF, 0xC8000000, 0x7F010203,
                           0x02FF00FF, 0xFFFFFFFF, 0x40404040, 0xFD998877, 0x11223344, 0xEE665544,
                           0x9C0A0B0C, 0x03FFFFFF, 0xB0B0B0B0, 0x00FFFFFF};
    const Pixels picture(px, 4, 4);
    const Screen screen(8);
    SDL_Renderer* r = screen.renderer;
    ASSERT_NE(r, nullptr);
    {
        RotationFrames frames(r, *picture.surface);
        ASSERT_EQ(frames.frameWidth(), 8);
        for (const int fade : {255, 254, 200, 128, 1, 0}) {
            SCOPED_TRACE(fade);
            const RotationFrames::Frame frame = frames.nearest(0, static_cast<Uint8>(fade));
            SDL_SetTextureBlendMode(frame.texture, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(r, frame.texture, &frame.source, nullptr);
            SDL_RenderFlush(r);
            const auto* shown = static_cast<const Uint32*>(screen.surface->pixels);
            for (int i = 0; i < 16; ++i) {
                // A clear pixel of the picture is kept as clear black.
                const Uint32 p =
                    (px[static_cast<std::size_t>(i)] >> 24) == 0 ? 0 : px[static_cast<std::size_t>(i)];
                const Uint32 alpha = (p >> 24) * static_cast<Uint32>(fade) / 255;
                EXPECT_EQ(shown[(i / 4 + 2) * 8 + i % 4 + 2], alpha << 24 | (p & 0xFFFFFF)) << "pixel " << i;
            }
        }
    }
}

// A frame tells the part of it that is not clear, and the picture shown is clear outside that
// part even after a frame that drew elsewhere: a bar turned upright after lying flat.
TEST(RotationFrames, AFrameIsClearOutsideThePartItDraws) {
    const Pixels picture(std::vector<Uint32>(12, 0xFF336699), 6, 2);
    const Screen screen(16);
    SDL_Renderer* r = screen.renderer;
    ASSERT_NE(r, nullptr);
    {
        RotationFrames frames(r, *picture.surface);
        for (const double degrees : {0.0, 90.0, 45.0, 0.0, 180.0}) {
            SCOPED_TRACE(degrees);
            const RotationFrames::Frame frame = frames.nearest(degrees, degrees == 45.0 ? 128 : 255);
            SDL_SetTextureBlendMode(frame.texture, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(r, frame.texture, &frame.source, &frame.source);
            SDL_RenderFlush(r);
            const auto* shown = static_cast<const Uint32*>(screen.surface->pixels);
            int inside = 0;
            for (int y = 0; y < frame.source.h; ++y)
                for (int x = 0; x < frame.source.w; ++x) {
                    const SDL_Point at{x, y};
                    const Uint32 p = shown[y * 16 + x];
                    if (SDL_PointInRect(&at, &frame.drawn)) {
                        inside += p != 0;
                    } else {
                        EXPECT_EQ(p, 0u) << "at " << x << ", " << y;
                    }
                }
            EXPECT_GE(inside, 12);
            // A right angle lays the bar on whole pixels.
            if (degrees == 90.0) {
                EXPECT_EQ(std::make_pair(frame.drawn.w, frame.drawn.h), std::make_pair(2, 6));
            }
        }
        EXPECT_THROW(frames.nearest(std::nan("")), std::invalid_argument);
    }
}

// A picture whose frames would take many megabytes keeps none.
TEST(RotationFrames, ALargePictureKeepsNoFrames) {
    EXPECT_TRUE(RotationFrames::keepsFrames(64, 64));
    EXPECT_FALSE(RotationFrames::keepsFrames(600, 400));
    EXPECT_FALSE(RotationFrames::keepsFrames(0, 10));
    std::vector<Uint32> px(600 * 400, 0xFFFFFFFF);
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(px.data(), 600, 400, 32, 2400, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(screen);
    EXPECT_THROW(RotationFrames(r, *s), std::invalid_argument);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(screen);
    SDL_FreeSurface(s);
}

}  // namespace
}  // namespace crease::test
