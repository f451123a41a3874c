#include "platform/render/rotation_frames.hpp"

#include <algorithm>
#include <cmath>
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

void RotationFrames::turn(const SDL_Surface& source, double degrees, int w, int h, std::vector<Uint32>& out) {
    if (source.format->format != SDL_PIXELFORMAT_ARGB8888)
        throw std::invalid_argument("a turned picture needs ARGB8888 pixels");
    out.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    const double a = degrees * std::numbers::pi / 180, cs = std::cos(a), sn = std::sin(a);
    const int sw = source.w, sh = source.h;
    const auto texel = [&](int x, int y) -> Uint32 {
        if (x < 0 || y < 0 || x >= sw || y >= sh) return 0;
        return static_cast<const Uint32*>(
            source.pixels)[static_cast<std::size_t>(y) * static_cast<std::size_t>(source.pitch / 4) +
                           static_cast<std::size_t>(x)];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Screen y points down, so a clockwise turn on screen is the usual turn of (x, y);
            // each pixel samples the source at the inverse turn.
            const double dx = x + 0.5 - w / 2.0, dy = y + 0.5 - h / 2.0;
            const double u = dx * cs + dy * sn + sw / 2.0 - 0.5, v = -dx * sn + dy * cs + sh / 2.0 - 0.5;
            const double fu = std::floor(u), fv = std::floor(v);
            const int x0 = static_cast<int>(fu), y0 = static_cast<int>(fv);
            if (x0 < -1 || y0 < -1 || x0 >= sw || y0 >= sh) continue;
            const double tu = u - fu, tv = v - fv;
            double alpha = 0, r = 0, g = 0, b = 0;
            const auto add = [&](Uint32 p, double weight) {
                const double pa = static_cast<double>(p >> 24) * weight;
                alpha += pa;
                r += static_cast<double>((p >> 16) & 255) * pa;
                g += static_cast<double>((p >> 8) & 255) * pa;
                b += static_cast<double>(p & 255) * pa;
            };
            add(texel(x0, y0), (1 - tu) * (1 - tv));
            add(texel(x0 + 1, y0), tu * (1 - tv));
            add(texel(x0, y0 + 1), (1 - tu) * tv);
            add(texel(x0 + 1, y0 + 1), tu * tv);
            // Rounded half up, as lround does for these non-negative values, without its cost.
            const auto byte = [](double c) { return static_cast<Uint32>(std::min(c + 0.5, 255.0)); };
            const Uint32 outAlpha = byte(alpha);
            if (outAlpha == 0) continue;
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                outAlpha << 24 | byte(r / alpha) << 16 | byte(g / alpha) << 8 | byte(b / alpha);
        }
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
    source_ = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(&source), SDL_PIXELFORMAT_ARGB8888, 0);
    shown_ =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (source_ == nullptr || shown_ == nullptr) {
        const std::string why = SDL_GetError();
        if (source_) SDL_FreeSurface(source_);
        if (shown_) SDL_DestroyTexture(shown_);
        throw std::runtime_error("no room for turned frames: " + why);
    }
    SDL_SetTextureBlendMode(shown_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(shown_, SDL_ScaleModeLinear);
    turned_.assign(static_cast<std::size_t>(count_), false);
    const std::size_t frame = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    frames_.resize(frame * static_cast<std::size_t>(count_));
    pixels_.reserve(frame);
}

RotationFrames::~RotationFrames() {
    SDL_DestroyTexture(shown_);
    SDL_FreeSurface(source_);
}

RotationFrames::Frame RotationFrames::nearest(double degrees, Uint8 alpha) {
    double turns = std::fmod(degrees / 360, 1.0);
    if (turns < 0) turns += 1;
    const auto i = static_cast<int>(std::lround(turns * count_)) % count_;
    const std::size_t size = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    Uint32* frame = frames_.data() + static_cast<std::size_t>(i) * size;
    if (!turned_[static_cast<std::size_t>(i)]) {
        turn(*source_, 360.0 * i / count_, width_, height_, pixels_);
        std::copy(pixels_.begin(), pixels_.end(), frame);
        turned_[static_cast<std::size_t>(i)] = true;
        ++made_;
    }
    const SDL_Rect all{0, 0, width_, height_};
    if (i != shownIndex_ || alpha != shownAlpha_) {
        void* to = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(shown_, nullptr, &to, &pitch) != 0)
            throw std::runtime_error(std::string("cannot show a turned frame: ") + SDL_GetError());
        for (int y = 0; y < height_; ++y) {
            auto* row =
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(to) + static_cast<std::ptrdiff_t>(y) * pitch);
            const Uint32* from = frame + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
            if (alpha == 255) {
                std::copy(from, from + width_, row);
                continue;
            }
            // As a faded copy scales alpha: (a * alpha) / 255.
            for (int x = 0; x < width_; ++x) {
                const Uint32 p = from[x];
                row[x] = ((p >> 24) * alpha / 255) << 24 | (p & 0xFFFFFFu);
            }
        }
        SDL_UnlockTexture(shown_);
        shownIndex_ = i;
        shownAlpha_ = alpha;
    }
    return {shown_, all, i};
}

}  // namespace crease
