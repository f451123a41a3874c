#pragma once

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/math_types.hpp"

namespace crease {

// How much of each pixel of a box of the picture some shapes cover (0..1), worked out on the
// CPU, where one copy of the finished picture costs far less than the software renderer's
// blended triangles. Edges are anti-aliased from the exact area each covers of a pixel (one
// pass along the edges, then one running sum along each row: no pixel is visited once per
// edge); a soft edge is a linear ramp on the distance to the nearest edge, measured only in the
// band around each edge. Buffers keep their capacity: a box no larger than before allocates
// nothing.
class CoverageMask {
public:
    // The whole pixels around lo..hi widened by `margin`, within a picture of that size.
    static SDL_Rect boxAround(Vec2 lo, Vec2 hi, float margin, Vec2 picture);
    // Starts a clear picture of `box` (in picture pixels).
    void begin(const SDL_Rect& box);
    const SDL_Rect& box() const { return box_; }

    // Lays the inside of `outline` (either winding, convex or not), moved by `offset`, at
    // `opacity` over what the mask holds. With a `feather` over a pixel wide its edge fades from
    // full to clear across a rim that wide, centred on the outline (round at the corners
    // outside); otherwise the edge is anti-aliased. Fewer than 3 points or no area lay nothing.
    void fill(std::span<const Vec2> outline, Vec2 offset, float feather, float opacity);
    // Lays the union of triangles (the parts of a thick line), anti-aliased, at `opacity`.
    // Throws IndexOutOfRange for an index past the vertices.
    void fillTriangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices, float opacity);
    // Clears the pixels that `outline` covers for the most part: what an opaque piece hides.
    void cut(std::span<const Vec2> outline);

    // The mask at picture pixel (x, y): 0 outside the box.
    float at(int x, int y) const;
    // Rows of straight-alpha ARGB8888 pixels of `color`, its alpha weighted by the mask,
    // `pitch` bytes apart, for the box's width and height.
    void writeArgb(SDL_Color color, void* pixels, int pitch) const;
    // Blends those pixels straight over straight-alpha ARGB8888 pixels, as SDL's blended copy
    // of them does to the bit: `part` of the box (from its top left), its first pixel at
    // `pixels`, rows `pitch` bytes apart. Clear pixels are passed over. Throws IndexOutOfRange
    // for a part reaching out of the box.
    void blendArgb(SDL_Color color, const SDL_Rect& part, void* pixels, int pitch) const;

private:
    // The area one edge leaves in the rows it crosses, in box coordinates.
    void addEdge(Vec2 a, Vec2 b);
    void addEdgeInside(Vec2 a, Vec2 b, float dir);
    void addOutline(std::span<const Vec2> outline, Vec2 shift);
    void nearestEdges(std::span<const Vec2> outline, Vec2 shift, float reach);
    // Marks the blocks of row y that pixels from..to (inclusive) lie in as holding work.
    void touch(std::size_t y, std::size_t from, std::size_t to);
    // Walks row y in runs of blocks with the running coverage sum: `work(from, to, sums)` for
    // pixels from..to that an edge or a soft rim touched, their sums in place of the area (to be
    // left 0), and `level(from, to, sum)` for pixels that all share one sum.
    template <class Work, class Level>
    void eachRun(std::size_t y, Work&& work, Level&& level);
    static float coverage(std::int32_t sum) {
        const std::int32_t within = std::clamp(sum, -kWhole, kWhole);
        return static_cast<float>(within < 0 ? -within : within) * kPixel;
    }
    // Covered for the most part.
    static bool inside(std::int32_t sum) { return sum >= kWhole / 2 || sum <= -kWhole / 2; }
    // Lays the coverage of what the area holds at `alpha` over the mask.
    void layCoverage(float alpha);
    std::size_t stride() const { return blocks_ * kBlock; }

    // A whole pixel's area in fixed point, and one unit of it.
    static constexpr std::int32_t kWhole = 65536;
    static constexpr float kOne = kWhole, kPixel = 1 / kOne;
    // Rows are worked in blocks of pixels: one that no edge or rim touches is done as a whole,
    // clear or covered, which is most of a ring's box and all of a shape's inside.
    static constexpr std::size_t kBlock = 8;

    SDL_Rect box_{0, 0, 0, 0};
    // Blocks per row, with room past the box for an edge along its right side.
    std::size_t blocks_ = 0;
    // The mask, `stride()` pixels a row.
    std::vector<float> mask_;
    // Signed area per pixel in fixed point, whose running sum along a row is the coverage:
    // integer sums are exact, so the edge two shapes share adds up to nothing.
    std::vector<std::int32_t> area_;
    // The distance of each pixel centre to the nearest edge, over the soft edge's reach (1 from
    // there on).
    std::vector<float> distance_;
    // The blocks where area or distance hold something. All three are left clear (0, 1, 0)
    // after each shape, so a new box only needs its new room cleared.
    std::vector<std::uint8_t> touched_;
    // Directed edges of a set of triangles, by vertex index: the edge two of them share, walked
    // both ways, adds nothing and is not walked at all.
    struct Edge {
        // The lower vertex index in the high half, the higher in the low half.
        std::uint64_t ends;
        // +1 walked from the lower index to the higher, -1 the other way.
        int way;
    };
    std::vector<Edge> edges_;
};

}  // namespace crease
