#pragma once

#include <SDL_rect.h>

#include <array>
#include <span>

namespace crease {

// Joins the first `count` rectangles that come within `gap` pixels of one another into their
// bounds, until none do; returns how many are left, at the front.
int joinNear(std::span<SDL_Rect> rects, int count, int gap);

// Where a picture holds something: rectangles that share no pixel and together cover exactly
// what was added. Pieces drawn alone over a clear picture cover a small share of it, and a
// software renderer pays for every pixel it blends, so copies of the picture copy only these.
// Fixed capacity, so that adding never allocates; past it the parts become their bounds.
class PictureParts {
public:
    static constexpr int kCapacity = 64;

    void clear() { count_ = 0; }
    void add(const SDL_Rect& rect);
    // Keeps what lies inside `bounds`.
    void clipTo(const SDL_Rect& bounds);
    std::span<const SDL_Rect> rects() const { return {rects_.data(), static_cast<std::size_t>(count_)}; }
    // The smallest rectangle that holds every part; empty when there is none.
    SDL_Rect bounds() const;
    // The bounds of each group of parts that lie within `gap` pixels of one another, into `out`;
    // returns how many. A scaled copy of a group cannot open seams between its parts, and
    // groups far apart (a star on one side of the flap, a pinwheel on the other) are copied
    // without the clear paper between them.
    int groups(std::array<SDL_Rect, kCapacity>& out, int gap) const;
    bool empty() const { return count_ == 0; }

private:
    void collapse(std::span<const SDL_Rect> more);

    std::array<SDL_Rect, kCapacity> rects_{};
    int count_ = 0;
};

}  // namespace crease
