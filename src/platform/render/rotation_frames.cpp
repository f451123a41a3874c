#include "platform/render/rotation_frames.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <numbers>
#include <stdexcept>
#include <string>

namespace crease {

namespace {

// The largest step, in pixels along the rim, between neighbouring frames.
constexpr double kRimStep = 0.5;
constexpr int kMostFrames = 1440;
// The most memory a picture's frames take.
constexpr double kMostFrameBytes = 32.0 * 1024 * 1024;

// The smallest size from `least` up that has the parity of `like`.
int withParity(int least, int like) { return least + ((least ^ like) & 1); }

struct Layout {
    int width, height, count;
};

// Frames of room for any turn.
Layout layoutFor(int w, int h) {
    const int least = static_cast<int>(std::ceil(std::sqrt(double(w) * w + double(h) * h))) + 2;
    return {withParity(least, w), withParity(least, h), RotationFrames::framesFor(w, h)};
}

}  // namespace

int RotationFrames::framesFor(int w, int h) {
    const double rim = std::numbers::pi * std::sqrt(double(w) * w + double(h) * h);
    // A multiple of four, so that right angles have frames of their own.
    const int n = static_cast<int>(std::ceil(rim / kRimStep / 4)) * 4;
    return std::clamp(n, 16, kMostFrames);
}

bool RotationFrames::keepsFrames(int w, int h) {
    if (w < 1 || h < 1) return false;
    const Layout l = layoutFor(w, h);
    return double(l.width) * l.height * l.count * 4 <= kMostFrameBytes;
}

void RotationFrames::prepare(const SDL_Surface& source, Prepared& prepared) {
    if (source.format->format != SDL_PIXELFORMAT_ARGB8888)
        throw std::invalid_argument("a turned picture needs ARGB8888 pixels");
    prepared.w = source.w;
    prepared.h = source.h;
    const std::size_t pw = static_cast<std::size_t>(source.w) + 2,
                      size = pw * (static_cast<std::size_t>(source.h) + 2);
    prepared.texels.assign(size, Texel{});
    for (int y = 0; y < source.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(source.pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * source.pitch);
        Texel* to = prepared.texels.data() + (static_cast<std::size_t>(y) + 1) * pw + 1;
        for (int x = 0; x < source.w; ++x) {
            const Uint32 p = row[x];
            const float a = static_cast<float>(p >> 24);
            to[x] = Texel{static_cast<float>(p & 255) * a, static_cast<float>((p >> 8) & 255) * a,
                          static_cast<float>((p >> 16) & 255) * a, a};
        }
    }
    // The block from each texel right and down; the last column and row start no block.
    prepared.clearBlock.assign(size, 1);
    const std::vector<Texel>& t = prepared.texels;
    for (std::size_t i = 0; i + pw + 1 < size; ++i)
        prepared.clearBlock[i] =
            t[i][3] == 0 && t[i + 1][3] == 0 && t[i + pw][3] == 0 && t[i + pw + 1][3] == 0;
}

namespace {

// Narrows [from, to] to the x where a + x * slope can lie in [lo, hi), widened by a pixel each
// way so that rounding never drops one: each pixel is checked again.
void narrow(double a, double slope, double lo, double hi, double& from, double& to) {
    if (slope == 0) {
        if (a < lo || a >= hi) to = from - 1;
        return;
    }
    double x1 = (lo - a) / slope, x2 = (hi - a) / slope;
    if (slope < 0) std::swap(x1, x2);
    from = std::max(from, x1 - 1);
    to = std::min(to, x2 + 1);
}

using Lanes = std::int32_t __attribute__((vector_size(16)));

}  // namespace

void RotationFrames::turnInto(const Prepared& source, double degrees, int w, int h, Uint32* out) {
    const double a = degrees * std::numbers::pi / 180, cs = std::cos(a), sn = std::sin(a);
    const int sw = source.w, sh = source.h, pw = sw + 2;
    const Texel* texels = source.texels.data();
    const Uint8* clear = source.clearBlock.data();
    // Source positions in fixed point, 32 bits of fraction: a step along a row is one addition
    // and a position's floor one shift, exact enough over any row.
    constexpr double kOne = 4294967296.0;
    const auto fixed = [](double x) { return static_cast<std::int64_t>(std::llround(x * kOne)); };
    const std::int64_t du = fixed(cs), dv = fixed(-sn);
    for (int y = 0; y < h; ++y) {
        // Screen y points down, so a clockwise turn on screen is the usual turn of (x, y); each
        // pixel samples the source at the inverse turn, (u, v) moving by (cs, -sn) a pixel.
        const double dx = 0.5 - w / 2.0, dy = y + 0.5 - h / 2.0;
        const double u0 = dx * cs + dy * sn + sw / 2.0 - 0.5, v0 = -dx * sn + dy * cs + sh / 2.0 - 0.5;
        // Only where the source lands: a sample at or past -1 still blends in an edge pixel.
        double from = 0, to = w - 1;
        narrow(u0, cs, -1, sw, from, to);
        narrow(v0, -sn, -1, sh, from, to);
        if (from > to) continue;
        const int begin = static_cast<int>(std::ceil(from)), end = static_cast<int>(std::floor(to)) + 1;
        Uint32* row = out + static_cast<std::ptrdiff_t>(y) * w;
        std::int64_t u = fixed(u0 + begin * cs), v = fixed(v0 - begin * sn);
        for (int x = begin; x < end; ++x, u += du, v += dv) {
            const auto x0 = static_cast<int>(u >> 32), y0 = static_cast<int>(v >> 32);
            if (x0 < -1 || y0 < -1 || x0 >= sw || y0 >= sh) continue;
            const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(y0 + 1) * pw + (x0 + 1);
            if (clear[at]) continue;
            const float tu = static_cast<float>(u & 0xFFFFFFFF) * 0x1p-32f,
                        tv = static_cast<float>(v & 0xFFFFFFFF) * 0x1p-32f;
            const float w00 = (1 - tu) * (1 - tv), w10 = tu * (1 - tv), w01 = (1 - tu) * tv, w11 = tu * tv;
            const Texel* t = texels + at;
            const Texel sum = t[0] * w00 + t[1] * w10 + t[pw] * w01 + t[pw + 1] * w11;
            const float alpha = sum[3];
            if (alpha < 0.5f) continue;
            // Rounded half up. No lane passes 255 by more than float rounding: colour times alpha
            // is at most 255 times alpha, and the weights add up to one.
            const float k = 1 / alpha;
            const auto bytes = __builtin_convertvector(sum * Texel{k, k, k, 1} + 0.5f, Lanes);
            row[x] = static_cast<Uint32>(bytes[3]) << 24 | static_cast<Uint32>(bytes[2]) << 16 |
                     static_cast<Uint32>(bytes[1]) << 8 | static_cast<Uint32>(bytes[0]);
        }
    }
}

void RotationFrames::turn(const SDL_Surface& source, double degrees, int w, int h, std::vector<Uint32>& out) {
    Prepared prepared;
    prepare(source, prepared);
    out.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    turnInto(prepared, degrees, w, h, out.data());
}

RotationFrames::RotationFrames(SDL_Renderer* renderer, const SDL_Surface& source) {
    if (source.format->format != SDL_PIXELFORMAT_ARGB8888)
        throw std::invalid_argument("a turned picture needs ARGB8888 pixels");
    if (!keepsFrames(source.w, source.h))
        throw std::invalid_argument("a picture of " + std::to_string(source.w) + " x " +
                                    std::to_string(source.h) +
                                    " pixels is too large to keep turned frames of");
    const Layout l = layoutFor(source.w, source.h);
    width_ = l.width;
    height_ = l.height;
    count_ = l.count;
    prepare(source, source_);
    shown_ =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (shown_ == nullptr)
        throw std::runtime_error(std::string("no room for turned frames: ") + SDL_GetError());
    SDL_SetTextureBlendMode(shown_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(shown_, SDL_ScaleModeLinear);
    turned_.assign(static_cast<std::size_t>(count_), false);
    bounds_.assign(static_cast<std::size_t>(count_), SDL_Rect{0, 0, 0, 0});
    const std::size_t frame = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    frames_.resize(frame * static_cast<std::size_t>(count_));
    // Clear, as a frame is outside the part it draws.
    void* to = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(shown_, nullptr, &to, &pitch) != 0) {
        const std::string why = SDL_GetError();
        SDL_DestroyTexture(shown_);
        throw std::runtime_error("cannot clear the turned frames' picture: " + why);
    }
    for (int y = 0; y < height_; ++y)
        std::memset(static_cast<Uint8*>(to) + static_cast<std::ptrdiff_t>(y) * pitch, 0,
                    static_cast<std::size_t>(width_) * 4);
    SDL_UnlockTexture(shown_);
}

SDL_Rect RotationFrames::drawnPart(const Uint32* frame, int w, int h) {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const Uint32* row = frame + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
        int first = 0;
        while (first < w && row[first] == 0) ++first;
        if (first == w) continue;
        int last = w - 1;
        while (row[last] == 0) --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (x1 < 0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

RotationFrames::~RotationFrames() { SDL_DestroyTexture(shown_); }

RotationFrames::Frame RotationFrames::nearest(double degrees, Uint8 alpha) {
    if (!std::isfinite(degrees))
        throw std::invalid_argument("a picture cannot turn by " + std::to_string(degrees));
    double turns = std::fmod(degrees / 360, 1.0);
    if (turns < 0) turns += 1;
    const auto i = static_cast<int>(std::lround(turns * count_)) % count_;
    const std::size_t size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    Uint32* frame = frames_.data() + static_cast<std::size_t>(i) * size;
    if (!turned_[static_cast<std::size_t>(i)]) {
        turnInto(source_, 360.0 * i / count_, width_, height_, frame);
        bounds_[static_cast<std::size_t>(i)] = drawnPart(frame, width_, height_);
        turned_[static_cast<std::size_t>(i)] = true;
        ++made_;
    }
    const SDL_Rect all{0, 0, width_, height_};
    const SDL_Rect& drawn = bounds_[static_cast<std::size_t>(i)];
    if (i != shownIndex_ || alpha != shownAlpha_) {
        // The part the last frame drew and this one's: the rest of the picture is clear.
        SDL_Rect part = drawn;
        if (SDL_RectEmpty(&part))
            part = shownPart_;
        else if (!SDL_RectEmpty(&shownPart_))
            SDL_UnionRect(&part, &shownPart_, &part);
        if (!SDL_RectEmpty(&part)) layInto(frame, part, alpha);
        shownPart_ = drawn;
        shownIndex_ = i;
        shownAlpha_ = alpha;
    }
    return {shown_, all, drawn, i};
}

void RotationFrames::layInto(const Uint32* frame, const SDL_Rect& part, Uint8 alpha) {
    void* to = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(shown_, &part, &to, &pitch) != 0)
        throw std::runtime_error(std::string("cannot show a turned frame: ") + SDL_GetError());
    // Held in locals: a store through a row of pixels could otherwise change them.
    const int w = part.w, h = part.h;
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(to) + static_cast<std::ptrdiff_t>(y) * pitch);
        const Uint32* from = frame + static_cast<std::size_t>(part.y + y) * static_cast<std::size_t>(width_) +
                             static_cast<std::size_t>(part.x);
        if (alpha == 255) {
            std::copy(from, from + w, row);
            continue;
        }
        // As a faded copy scales alpha, (a * alpha) / 255, by a division that vectorizes and
        // is exact up to 255 * 255.
        for (int x = 0; x < w; ++x) {
            const Uint32 p = from[x], scaled = (p >> 24) * alpha;
            row[x] = ((scaled + 1 + (scaled >> 8)) >> 8) << 24 | (p & 0xFFFFFFu);
        }
    }
    SDL_UnlockTexture(shown_);
}

}  // namespace crease
