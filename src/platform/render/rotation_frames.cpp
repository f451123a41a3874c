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

// The smallest size from `least` up that has the parity of `like`.
int withParity(int least, int like) { return least + ((least ^ like) & 1); }

}  // namespace

int RotationFrames::framesFor(int w, int h) {
    const double rim = std::numbers::pi * std::sqrt(double(w) * w + double(h) * h);
    // A multiple of four, so that right angles have frames of their own.
    const int n = static_cast<int>(std::ceil(rim / kRimStep / 4)) * 4;
    return std::clamp(n, 16, kMostFrames);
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
            const auto byte = [](double c) {
                return static_cast<Uint32>(std::clamp(std::lround(c), 0L, 255L));
            };
            const Uint32 outAlpha = byte(alpha);
            if (outAlpha == 0) continue;
            out[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                outAlpha << 24 | byte(r / alpha) << 16 | byte(g / alpha) << 8 | byte(b / alpha);
        }
}

RotationFrames::RotationFrames(SDL_Renderer* renderer, const SDL_Surface& source) {
    const int least =
        static_cast<int>(std::ceil(std::sqrt(double(source.w) * source.w + double(source.h) * source.h))) + 2;
    width_ = withParity(least, source.w);
    height_ = withParity(least, source.h);
    const int n = framesFor(source.w, source.h);
    frames_.reserve(static_cast<std::size_t>(n));
    std::vector<Uint32> pixels;
    try {
        for (int i = 0; i < n; ++i) {
            turn(source, 360.0 * i / n, width_, height_, pixels);
            SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                               width_, height_);
            if (t == nullptr) throw std::runtime_error(std::string("no turned picture: ") + SDL_GetError());
            frames_.push_back(t);
            SDL_UpdateTexture(t, nullptr, pixels.data(), width_ * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        }
    } catch (...) {
        for (SDL_Texture* t : frames_) SDL_DestroyTexture(t);
        throw;
    }
}

RotationFrames::~RotationFrames() {
    for (SDL_Texture* t : frames_) SDL_DestroyTexture(t);
}

SDL_Texture* RotationFrames::nearest(double degrees) const {
    const double n = static_cast<double>(frames_.size());
    double turns = std::fmod(degrees / 360, 1.0);
    if (turns < 0) turns += 1;
    const auto i = static_cast<std::size_t>(std::lround(turns * n)) % frames_.size();
    return frames_[i];
}

}  // namespace crease
