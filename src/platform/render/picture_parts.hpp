#pragma once

#include <SDL_rect.h>

#include <array>
#include <span>

namespace crease {

// Where a picture holds something: a few rectangles that share no pixel and lie at least a
// few pixels apart. Pieces drawn alone over a clear picture cover a small share of it, and a
// software renderer pays for every pixel it blends, so copies of the picture copy only these.
// Fixed capacity: adding never allocates; past it the two nearest parts become one.
class PictureParts {
public:
    static constexpr int kCapacity = 8;
    // Parts nearer than this join, so that a scaled copy's rounding at their edges never
    // blends one pixel twice or leaves one out between two parts.
    static constexpr int kJoinGap = 2;

    void clear() { count_ = 0; }
    void add(const SDL_Rect& rect);
    // Keeps what lies inside `bounds`.
    void clipTo(const SDL_Rect& bounds);
    std::span<const SDL_Rect> rects() const { return {rects_.data(), static_cast<std::size_t>(count_)}; }
    bool empty() const { return count_ == 0; }

private:
    std::array<SDL_Rect, kCapacity> rects_{};
    int count_ = 0;
};

}  // namespace crease
