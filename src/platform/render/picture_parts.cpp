/*
 * Keeps the covered area of a picture as a short list of disjoint rectangles in a fixed array.
 * Adding cuts the new rectangle against the parts already there and stores only what is new; when
 * room runs out, collapse trades exactness for one bounding rectangle. Grouping works on a copy,
 * so the stored parts stay disjoint.
 */
#include "platform/render/picture_parts.hpp"

#include <algorithm>

namespace crease {

namespace {

SDL_Rect unionOf(const SDL_Rect& a, const SDL_Rect& b) {
    // Only a may be empty, which lets a loop start from an empty rectangle; b is taken as it is.
    if (a.w <= 0 || a.h <= 0) return b;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void PictureParts::add(const SDL_Rect& rect) {
    if (rect.w <= 0 || rect.h <= 0) return;
    // What is left to place: pieces of the rectangle outside every part so far.
    std::array<SDL_Rect, 4 * kCapacity> pending;
    std::size_t n = 0;
    pending[n++] = rect;
    while (n > 0) {
        // A piece that lies wholly inside a part leaves no remainder below and is simply dropped.
        const SDL_Rect p = pending[--n];
        const SDL_Rect* hit = nullptr;
        for (int i = 0; i < count_ && hit == nullptr; ++i)
            if (SDL_HasIntersection(&p, &rects_[static_cast<std::size_t>(i)]))
                hit = &rects_[static_cast<std::size_t>(i)];
        if (hit == nullptr && count_ < kCapacity) {
            rects_[static_cast<std::size_t>(count_++)] = p;
            continue;
        }
        // One piece can leave four, so four free places are needed before cutting. Otherwise p is
        // put back first, so that collapse covers it along with the pieces still waiting.
        if (hit == nullptr || n + 4 > pending.size()) {
            pending[n++] = p;
            collapse({pending.data(), n});
            return;
        }
        // The part of p outside the part it meets: the bands above and below it, then what
        // lies left and right of it between those bands.
        const SDL_Rect q = *hit;
        const int py1 = p.y + p.h, qy1 = q.y + q.h, px1 = p.x + p.w, qx1 = q.x + q.w;
        // For p of 10 by 10 at (0, 0) and q of 4 by 4 at (3, 3): bands of 10 by 3 above and below,
        // then 3 by 4 left and right. Together 84 pixels, which is 100 less 16.
        if (p.y < q.y) pending[n++] = {p.x, p.y, p.w, q.y - p.y};
        if (py1 > qy1) pending[n++] = {p.x, qy1, p.w, py1 - qy1};
        const int y0 = std::max(p.y, q.y), y1 = std::min(py1, qy1);
        if (p.x < q.x) pending[n++] = {p.x, y0, q.x - p.x, y1 - y0};
        if (px1 > qx1) pending[n++] = {qx1, y0, px1 - qx1, y1 - y0};
    }
}

void PictureParts::collapse(std::span<const SDL_Rect> more) {
    SDL_Rect all = bounds();
    for (const SDL_Rect& r : more) all = unionOf(all, r);
    rects_[0] = all;
    count_ = 1;
}

SDL_Rect PictureParts::bounds() const {
    SDL_Rect all{0, 0, 0, 0};
    for (const SDL_Rect& r : rects()) all = unionOf(all, r);
    return all;
}

int joinNear(std::span<SDL_Rect> rects, int count, int gap) {
    const auto near = [gap](const SDL_Rect& a, const SDL_Rect& b) {
        // The comparison is strict: with a gap of 2, a rectangle ending at 10 is near one starting
        // at 11 but not one starting at 12.
        return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap &&
               b.y < a.y + a.h + gap;
    };
    int n = count;
    // A group that grows may come near one it passed before: merge until nothing is near.
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (near(rects[static_cast<std::size_t>(i)], rects[static_cast<std::size_t>(j)])) {
                    rects[static_cast<std::size_t>(i)] =
                        unionOf(rects[static_cast<std::size_t>(i)], rects[static_cast<std::size_t>(j)]);
                    // The last rectangle moves into the freed place, and j steps back so that it
                    // is compared with the grown one too.
                    rects[static_cast<std::size_t>(j--)] = rects[static_cast<std::size_t>(--n)];
                    merged = true;
                }
    }
    return n;
}

int PictureParts::groups(std::array<SDL_Rect, kCapacity>& out, int gap) const {
    int n = 0;
    for (const SDL_Rect& r : rects()) out[static_cast<std::size_t>(n++)] = r;
    return joinNear(out, n, gap);
}

// Cutting disjoint parts keeps them disjoint. Survivors move to the front, and kept stays at or
// below i, so no part is overwritten before it is read.
void PictureParts::clipTo(const SDL_Rect& bounds) {
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        SDL_Rect inside;
        if (SDL_IntersectRect(&rects_[static_cast<std::size_t>(i)], &bounds, &inside))
            rects_[static_cast<std::size_t>(kept++)] = inside;
    }
    count_ = kept;
}

}  // namespace crease
