#include "platform/render/coverage_mask.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/base/errors.hpp"

namespace crease {

namespace {

bool finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

}  // namespace

SDL_Rect CoverageMask::boxAround(Vec2 lo, Vec2 hi, float margin, Vec2 picture) {
    // NaN, from an outline gone wrong, lands on the picture's edge.
    const auto edge = [](float v, float most) {
        return static_cast<int>(std::fmin(std::fmax(v, 0.0f), most));
    };
    const int x0 = edge(std::floor(lo.x - margin), picture.x),
              y0 = edge(std::floor(lo.y - margin), picture.y);
    const int x1 = edge(std::ceil(hi.x + margin), std::ceil(picture.x)),
              y1 = edge(std::ceil(hi.y + margin), std::ceil(picture.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void CoverageMask::begin(const SDL_Rect& box) {
    box_ = {box.x, box.y, std::max(0, box.w), std::max(0, box.h)};
    const auto w = static_cast<std::size_t>(box_.w), h = static_cast<std::size_t>(box_.h);
    blocks_ = w == 0 ? 0 : (w + 2 + kBlock - 1) / kBlock;
    const std::size_t pixels = stride() * h;
    mask_.assign(pixels, 0.0f);
    // Every shape leaves what it adds clear again, so only new room needs clearing.
    if (area_.size() < pixels) area_.resize(pixels, 0);
    if (distance_.size() < pixels) distance_.resize(pixels, 1.0f);
    if (touched_.size() < blocks_ * h) touched_.resize(blocks_ * h, 0);
}

float CoverageMask::at(int x, int y) const {
    x -= box_.x;
    y -= box_.y;
    if (x < 0 || y < 0 || x >= box_.w || y >= box_.h) return 0;
    return mask_[static_cast<std::size_t>(y) * stride() + static_cast<std::size_t>(x)];
}

void CoverageMask::touch(std::size_t y, std::size_t from, std::size_t to) {
    std::uint8_t* marks = &touched_[y * blocks_];
    for (std::size_t b = from / kBlock; b <= to / kBlock; ++b) marks[b] = 1;
}

void CoverageMask::addEdge(Vec2 a, Vec2 b) {
    if (a.y == b.y || !finite(a) || !finite(b)) return;
    // Always walked downwards, so that an edge walked both ways leaves exactly nothing.
    float dir = 1;
    if (a.y > b.y) {
        std::swap(a, b);
        dir = -1;
    }
    // What lies left of the box covers its pixels as an edge along its left side would, and
    // what lies right of it none of them: the edge is cut where it crosses either side and
    // each piece outside is pressed flat onto that side.
    const float w = static_cast<float>(box_.w);
    float cuts[2];
    int k = 0;
    if ((a.x < 0) != (b.x < 0)) cuts[k++] = (0 - a.x) / (b.x - a.x);
    if ((a.x > w) != (b.x > w)) cuts[k++] = (w - a.x) / (b.x - a.x);
    if (k == 2 && cuts[0] > cuts[1]) std::swap(cuts[0], cuts[1]);
    float from = 0;
    for (int i = 0; i <= k; ++i) {
        const float to = i == k ? 1.0f : cuts[i];
        const Vec2 p = a + (b - a) * from, q = i == k ? b : a + (b - a) * to;
        // Which side a piece lies on is told by its middle, as the ends of a long edge's pieces
        // may round past the side they meet.
        const float middle = a.x + (b.x - a.x) * (from + to) / 2;
        if (middle < 0 || middle > w) {
            const float side = middle < 0 ? 0.0f : w;
            addEdgeInside({side, p.y}, {side, q.y}, dir);
        } else {
            addEdgeInside({std::clamp(p.x, 0.0f, w), p.y}, {std::clamp(q.x, 0.0f, w), q.y}, dir);
        }
        from = to;
    }
}

// Each row the edge crosses gets, in each pixel, the area between the edge and the pixel's
// right side, and the rest of the edge's height in the row in the pixel after: summed along
// the row, that is the coverage of every pixel.
void CoverageMask::addEdgeInside(Vec2 a, Vec2 b, float dir) {
    const float h = static_cast<float>(box_.h), w = static_cast<float>(box_.w);
    if (!(a.y < b.y) || b.y <= 0 || a.y >= h) return;
    const float dxdy = (b.x - a.x) / (b.y - a.y);
    float x = a.x;
    const float top = std::max(a.y, 0.0f), bottom = std::min(b.y, h);
    if (a.y < 0) x -= a.y * dxdy;
    const auto fixed = [](float v) { return static_cast<std::int32_t>(v * kOne + (v >= 0 ? 0.5f : -0.5f)); };
    const int firstRow = static_cast<int>(top), endRow = static_cast<int>(std::ceil(bottom));
    for (int y = firstRow; y < endRow; ++y) {
        std::int32_t* row = &area_[static_cast<std::size_t>(y) * stride()];
        const float dy = std::min(static_cast<float>(y + 1), bottom) - std::max(static_cast<float>(y), top);
        const float next = x + dxdy * dy;
        const float d = dy * dir;
        // Rounding can carry the ends a hair past the box; NaN from a near-flat edge lands inside.
        const auto inside = [w](float v) {
            v = v > 0 ? v : 0.0f;
            return v < w ? v : w;
        };
        const float x0 = inside(std::min(x, next)), x1 = inside(std::max(x, next));
        x = next;
        // Along the box's right side an edge covers none of its pixels.
        if (x0 >= w) continue;
        const float x0floor = std::floor(x0), x1ceil = std::ceil(x1);
        const int i0 = static_cast<int>(x0floor), i1 = static_cast<int>(x1ceil);
        touch(static_cast<std::size_t>(y), static_cast<std::size_t>(i0),
              static_cast<std::size_t>(std::max(i1, i0 + 1)));
        if (i1 <= i0 + 1) {
            const float mid = 0.5f * (x0 + x1) - x0floor;
            const std::int32_t whole = fixed(d), right = fixed(d * mid);
            row[i0] += whole - right;
            row[i0 + 1] += right;
            continue;
        }
        const float s = 1 / (x1 - x0);
        const float f0 = x0 - x0floor;
        const float a0 = 0.5f * s * (1 - f0) * (1 - f0);
        const float f1 = x1 - x1ceil + 1;
        const float am = 0.5f * s * f1 * f1;
        // The parts of the row add up to the edge's whole height in it.
        std::int32_t left = fixed(d);
        const auto put = [&](int i, float v) {
            const std::int32_t part = fixed(v);
            row[i] += part;
            left -= part;
        };
        put(i0, d * a0);
        if (i1 == i0 + 2) {
            put(i0 + 1, d * (1 - a0 - am));
        } else {
            const float a1 = s * (1.5f - f0);
            put(i0 + 1, d * (a1 - a0));
            const std::int32_t step = fixed(d * s);
            for (int i = i0 + 2; i < i1 - 1; ++i) row[i] += step;
            left -= step * (i1 - i0 - 3);
            const float a2 = a1 + static_cast<float>(i1 - i0 - 3) * s;
            put(i1 - 1, d * (1 - a2 - am));
        }
        row[i1] += left;
    }
}

void CoverageMask::addOutline(std::span<const Vec2> outline, Vec2 shift) {
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i < n; ++i) addEdge(outline[i] + shift, outline[(i + 1) % n] + shift);
}

template <class Work, class Level>
void CoverageMask::eachRun(std::size_t y, Work&& work, Level&& level) {
    std::uint8_t* marks = &touched_[y * blocks_];
    std::int32_t* area = &area_[y * stride()];
    // Wrapping sums: only a pile of thousands of shapes could overflow, and that stays defined.
    std::uint32_t sum = 0;
    for (std::size_t b = 0; b < blocks_;) {
        const bool touched = marks[b] != 0;
        std::size_t end = b;
        while (end < blocks_ && (marks[end] != 0) == touched) marks[end++] = 0;
        const std::size_t from = b * kBlock, to = end * kBlock;
        b = end;
        if (!touched) {
            level(from, to, static_cast<std::int32_t>(sum));
            continue;
        }
        for (std::size_t x = from; x < to; ++x) {
            sum += static_cast<std::uint32_t>(area[x]);
            area[x] = static_cast<std::int32_t>(sum);
        }
        work(from, to, area);
    }
}

void CoverageMask::nearestEdges(std::span<const Vec2> outline, Vec2 shift, float reach) {
    const int w = box_.w, h = box_.h;
    const float perReach = 1 / reach;
    const std::size_t n = outline.size();
    for (std::size_t e = 0; e < n; ++e) {
        const Vec2 a = outline[e] + shift, b = outline[(e + 1) % n] + shift;
        const float length = (b - a).length();
        if (!(length > 1e-6f) || !finite(a) || !finite(b)) continue;
        const Vec2 t = (b - a) / length, normal{-t.y, t.x};
        // Clamped while still floats: an edge far off the picture would not fit an int.
        const float lastRow = static_cast<float>(h - 1);
        const int y0 =
            static_cast<int>(std::clamp(std::floor(std::min(a.y, b.y) - reach - 0.5f), 0.0f, lastRow));
        const int y1 =
            static_cast<int>(std::clamp(std::ceil(std::max(a.y, b.y) + reach - 0.5f), -1.0f, lastRow));
        // Where each row's centre line enters and leaves the band across the edge and the band
        // along it: straight in the row's height, so worked out once per edge.
        struct Slab {
            bool level;
            float at, slope, least, most;
        };
        const auto slab = [&](Vec2 axis, float least, float most) {
            // axis . (p - a) within least..most, for p on the row through cy.
            if (std::fabs(axis.x) < 1e-6f) return Slab{true, -a.y * axis.y, axis.y, least, most};
            return Slab{false, a.x + a.y * axis.y / axis.x, -axis.y / axis.x, least / axis.x, most / axis.x};
        };
        const Slab slabs[2] = {slab(normal, -reach, reach), slab(t, -reach, length + reach)};
        for (int y = y0; y <= y1; ++y) {
            const float cy = static_cast<float>(y) + 0.5f;
            float lo = 0, hi = static_cast<float>(w);
            bool crosses = true;
            for (const Slab& band : slabs) {
                const float x = band.at + band.slope * cy;
                if (band.level) {
                    crosses = crosses && x >= band.least && x <= band.most;
                    continue;
                }
                lo = std::max(lo, x + std::min(band.least, band.most));
                hi = std::min(hi, x + std::max(band.least, band.most));
            }
            if (!crosses || !(lo <= hi)) continue;
            const int x0 = std::max(0, static_cast<int>(std::ceil(lo - 0.5f)));
            const int x1 = std::min(w - 1, static_cast<int>(std::floor(hi - 0.5f)));
            if (x1 < x0) continue;
            touch(static_cast<std::size_t>(y), static_cast<std::size_t>(x0), static_cast<std::size_t>(x1));
            float* row = &distance_[static_cast<std::size_t>(y) * stride() + static_cast<std::size_t>(x0)];
            const Vec2 first{static_cast<float>(x0) + 0.5f - a.x, cy - a.y};
            const float along0 = first.dot(t), across0 = first.dot(normal);
            const int count = x1 - x0 + 1;
            for (int i = 0; i < count; ++i) {
                const float step = static_cast<float>(i);
                const float along = along0 + t.x * step, across = across0 + normal.x * step;
                // Beyond either end the distance is to that end.
                const float past = std::max(std::max(-along, along - length), 0.0f);
                row[i] = std::min(row[i], std::sqrt(past * past + across * across) * perReach);
            }
        }
    }
}

void CoverageMask::fill(std::span<const Vec2> outline, Vec2 offset, float feather, float opacity) {
    const std::size_t n = outline.size();
    if (n < 3 || !(opacity > 0) || box_.w == 0 || box_.h == 0) return;
    double twiceArea = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    if (!(std::fabs(twiceArea) >= 1e-6)) return;
    const Vec2 shift = offset - Vec2{static_cast<float>(box_.x), static_cast<float>(box_.y)};
    addOutline(outline, shift);
    const bool soft = feather > 1;
    const float alpha = std::min(opacity, 1.0f);
    if (!soft) {
        layCoverage(alpha);
        return;
    }
    nearestEdges(outline, shift, feather / 2);
    for (std::size_t y = 0; y < static_cast<std::size_t>(box_.h); ++y) {
        float* mask = &mask_[y * stride()];
        float* distance = &distance_[y * stride()];
        eachRun(
            y,
            [&](std::size_t from, std::size_t to, std::int32_t* sums) {
                // Inside or out by the coverage, how far by the nearest edge, up to the rim's half.
                for (std::size_t x = from; x < to; ++x) {
                    const float side = static_cast<float>(inside(sums[x])) - 0.5f;
                    const float c = 0.5f + side * distance[x];
                    sums[x] = 0;
                    distance[x] = 1;
                    mask[x] += c * alpha * (1 - mask[x]);
                }
            },
            [&](std::size_t from, std::size_t to, std::int32_t sum) {
                if (!inside(sum)) return;
                for (std::size_t x = from; x < to; ++x) mask[x] += alpha * (1 - mask[x]);
            });
    }
}

void CoverageMask::layCoverage(float alpha) {
    for (std::size_t y = 0; y < static_cast<std::size_t>(box_.h); ++y) {
        float* mask = &mask_[y * stride()];
        eachRun(
            y,
            [&](std::size_t from, std::size_t to, std::int32_t* sums) {
                for (std::size_t x = from; x < to; ++x) {
                    mask[x] += coverage(sums[x]) * alpha * (1 - mask[x]);
                    sums[x] = 0;
                }
            },
            [&](std::size_t from, std::size_t to, std::int32_t sum) {
                const float level = coverage(sum) * alpha;
                if (level == 0) return;
                for (std::size_t x = from; x < to; ++x) mask[x] += level * (1 - mask[x]);
            });
    }
}

void CoverageMask::fillTriangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices,
                                 float opacity) {
    if (!(opacity > 0) || box_.w == 0 || box_.h == 0) return;
    const Vec2 origin{static_cast<float>(box_.x), static_cast<float>(box_.y)};
    // Checked before any edge is added, so that a bad index leaves the area clear.
    for (const int i : indices)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size())
            throw IndexOutOfRange("vertex " + std::to_string(i) + " of " + std::to_string(vertices.size()));
    const auto point = [&](int i) {
        const SDL_FPoint p = vertices[static_cast<std::size_t>(i)].position;
        return Vec2{p.x, p.y} - origin;
    };
    // All turned the same way, so that the edge two triangles share adds nothing and where
    // they overlap the coverage only adds up: an edge walked once each way is not walked at all.
    edges_.clear();
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const int i = indices[t], j = indices[t + 1], k = indices[t + 2];
        const float turn = cross(point(i), point(j), point(k));
        if (turn == 0 || !std::isfinite(turn)) continue;
        const int second = turn > 0 ? j : k, third = turn > 0 ? k : j;
        const auto edge = [](int from, int to) {
            const auto lo = static_cast<std::uint64_t>(std::min(from, to)),
                       hi = static_cast<std::uint64_t>(std::max(from, to));
            return Edge{lo << 32 | hi, from < to ? 1 : -1};
        };
        edges_.insert(edges_.end(), {edge(i, second), edge(second, third), edge(third, i)});
    }
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.ends < b.ends; });
    for (std::size_t e = 0; e < edges_.size();) {
        // Each way the edge between the same two vertices is walked, one walk the other way undoes.
        std::size_t next = e;
        int net = 0;
        for (; next < edges_.size() && edges_[next].ends == edges_[e].ends; ++next) net += edges_[next].way;
        const Vec2 lo = point(static_cast<int>(edges_[e].ends >> 32)),
                   hi = point(static_cast<int>(edges_[e].ends & 0xFFFFFFFFu));
        for (int walk = 0; walk < std::abs(net); ++walk) addEdge(net > 0 ? lo : hi, net > 0 ? hi : lo);
        e = next;
    }
    layCoverage(std::min(opacity, 1.0f));
}

void CoverageMask::cut(std::span<const Vec2> outline) {
    if (outline.size() < 3 || box_.w == 0 || box_.h == 0) return;
    addOutline(outline, -Vec2{static_cast<float>(box_.x), static_cast<float>(box_.y)});
    for (std::size_t y = 0; y < static_cast<std::size_t>(box_.h); ++y) {
        float* mask = &mask_[y * stride()];
        eachRun(
            y,
            [&](std::size_t from, std::size_t to, std::int32_t* sums) {
                for (std::size_t x = from; x < to; ++x) {
                    mask[x] = inside(sums[x]) ? 0.0f : mask[x];
                    sums[x] = 0;
                }
            },
            [&](std::size_t from, std::size_t to, std::int32_t sum) {
                if (inside(sum)) std::fill(mask + from, mask + to, 0.0f);
            });
    }
}

namespace {

// SDL's blend of one straight-alpha ARGB8888 pixel of colour rb (red and blue) and g (green) at
// alpha `a` over `under`, to the bit: each channel the source weighted by a and the destination
// by 255 - a, each cut to whole levels on its own (the source's alpha weighted by 255), and a
// pixel wholly clear or wholly covered left or copied (`opaque`) as it is. Red and blue, then
// alpha and green, are worked in the two halves of one 32-bit product; no channel's sum carries
// into the next.
std::uint32_t blendPixel(std::uint32_t under, std::uint32_t a, std::uint32_t rb, std::uint32_t g,
                         std::uint32_t opaque) {
    const std::uint32_t rest = 255 - a;
    const std::uint32_t kept = ((((under & 0xFF00FFu) * rest) >> 8) & 0xFF00FFu) +
                               ((((under >> 8) & 0xFF00FFu) * rest) & 0xFF00FF00u);
    const std::uint32_t laid = (((rb * a) >> 8) & 0xFF00FFu) + ((g * a) & 0xFF00u) + ((a - 1) << 24);
    return a == 255 ? opaque : a == 0 ? under : kept + laid;
}

std::uint32_t alphaOf(float mask, float alpha) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(mask * alpha + 0.5f));
}

#if defined(__SSE2__)
// The blend of blendPixel, four pixels at a time, in 16-bit lanes: what SIMD multiplies in one
// step, where 32-bit products take many. Groups of four clear pixels are passed over. Returns
// how many pixels it did: the rest of the row is left to blendPixel.
std::size_t blendFours(const float* mask, std::uint32_t* row, std::size_t w, float alpha,
                       std::uint32_t opaque) {
    const __m128 scale = _mm_set1_ps(alpha), half = _mm_set1_ps(0.5f);
    const __m128i zero = _mm_setzero_si128(), whole = _mm_set1_epi32(255), level = _mm_set1_epi16(255);
    const __m128i ink = _mm_set1_epi32(static_cast<int>(opaque)), inkHalves = _mm_unpacklo_epi8(ink, zero);
    std::size_t x = 0;
    for (; x + 4 <= w; x += 4) {
        // As alphaOf rounds.
        const __m128i a = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(mask + x), scale), half));
        const __m128i clear = _mm_cmpeq_epi32(a, zero);
        if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
        auto* at = reinterpret_cast<__m128i*>(row + x);
        const __m128i under = _mm_loadu_si128(at);
        // Each pixel's alpha in the four lanes of its channels, two pixels a vector.
        const __m128i narrow = _mm_packs_epi32(a, a), pairs = _mm_unpacklo_epi16(narrow, narrow);
        const __m128i a01 = _mm_unpacklo_epi32(pairs, pairs), a23 = _mm_unpackhi_epi32(pairs, pairs);
        const auto mix = [&](__m128i channels, __m128i weights) {
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(inkHalves, weights), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(channels, _mm_sub_epi16(level, weights)), 8));
        };
        __m128i out = _mm_packus_epi16(mix(_mm_unpacklo_epi8(under, zero), a01),
                                       mix(_mm_unpackhi_epi8(under, zero), a23));
        const __m128i covered = _mm_cmpeq_epi32(a, whole);
        out = _mm_or_si128(_mm_and_si128(clear, under), _mm_andnot_si128(clear, out));
        out = _mm_or_si128(_mm_and_si128(covered, ink), _mm_andnot_si128(covered, out));
        _mm_storeu_si128(at, out);
    }
    return x;
}
#endif

}  // namespace

void CoverageMask::blendArgb(SDL_Color color, const SDL_Rect& part, void* pixels, int pitch) const {
    if (part.w <= 0 || part.h <= 0) return;
    if (part.x < 0 || part.y < 0 || part.x + part.w > box_.w || part.y + part.h > box_.h)
        throw IndexOutOfRange("part of the mask outside its box");
    const std::uint32_t rb = (Uint32{color.r} << 16) | Uint32{color.b}, g = color.g;
    const std::uint32_t opaque = 0xFF000000u | (rb | (g << 8));
    const float alpha = color.a;
    const auto w = static_cast<std::size_t>(part.w);
    for (std::size_t y = 0; y < static_cast<std::size_t>(part.h); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * pitch);
        const float* mask =
            &mask_[(static_cast<std::size_t>(part.y) + y) * stride() + static_cast<std::size_t>(part.x)];
        std::size_t x = 0;
#if defined(__SSE2__)
        x = blendFours(mask, row, w, alpha, opaque);
#endif
        for (; x < w; ++x) row[x] = blendPixel(row[x], alphaOf(mask[x], alpha), rb, g, opaque);
    }
}

void CoverageMask::writeArgb(SDL_Color color, void* pixels, int pitch) const {
    const auto rgb =
        static_cast<std::int32_t>((Uint32{color.r} << 16) | (Uint32{color.g} << 8) | Uint32{color.b});
    const float alpha = color.a;
    const std::size_t w = static_cast<std::size_t>(box_.w);
    for (std::size_t y = 0; y < static_cast<std::size_t>(box_.h); ++y) {
        auto* row = reinterpret_cast<std::int32_t*>(static_cast<unsigned char*>(pixels) +
                                                    static_cast<std::ptrdiff_t>(y) * pitch);
        const float* mask = &mask_[y * stride()];
        for (std::size_t x = 0; x < w; ++x)
            row[x] = static_cast<std::int32_t>(alphaOf(mask[x], alpha) << 24) | rgb;
    }
}

}  // namespace crease
