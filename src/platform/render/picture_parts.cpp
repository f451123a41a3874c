#include "platform/render/picture_parts.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace crease {

namespace {

SDL_Rect unionOf(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool near(const SDL_Rect& a, const SDL_Rect& b, int gap) {
    return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap && b.y < a.y + a.h + gap;
}

std::int64_t area(const SDL_Rect& r) { return std::int64_t{r.w} * r.h; }

}  // namespace

void PictureParts::add(const SDL_Rect& rect) {
    if (rect.w <= 0 || rect.h <= 0) return;
    SDL_Rect r = rect;
    for (;;) {
        // A part grown by a join may reach others: join until none is near.
        for (int i = 0; i < count_;) {
            if (near(r, rects_[static_cast<std::size_t>(i)], kJoinGap)) {
                r = unionOf(r, rects_[static_cast<std::size_t>(i)]);
                rects_[static_cast<std::size_t>(i)] = rects_[static_cast<std::size_t>(--count_)];
                i = 0;
            } else {
                ++i;
            }
        }
        if (count_ < kCapacity) break;
        int best = 0;
        std::int64_t growth = std::numeric_limits<std::int64_t>::max();
        for (int i = 0; i < count_; ++i) {
            const SDL_Rect& o = rects_[static_cast<std::size_t>(i)];
            const std::int64_t g = area(unionOf(r, o)) - area(o);
            if (g < growth) {
                growth = g;
                best = i;
            }
        }
        r = unionOf(r, rects_[static_cast<std::size_t>(best)]);
        rects_[static_cast<std::size_t>(best)] = rects_[static_cast<std::size_t>(--count_)];
    }
    rects_[static_cast<std::size_t>(count_++)] = r;
}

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
