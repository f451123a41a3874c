/*
 * Builds triangle lists for lines and filled outlines in shared buffers, then hands them to the
 * device untextured. Each build clears the buffers first, so vertices() and indices() describe
 * only the latest shape, and input too small to draw leaves them empty, which submit skips. A line
 * becomes a strip with two vertices per point. An outline becomes a fan around its centre when
 * convex and is cut ear by ear otherwise.
 */
#include "platform/render/polyline_stroke.hpp"

#include <algorithm>
#include <cmath>

#include "platform/render/render_device.hpp"

namespace crease {

void PolylineStroke::submit(RenderDevice& device) {
    if (indices_.empty()) return;
    device.plainTriangles(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                          static_cast<int>(indices_.size()));
}

void PolylineStroke::stroke(RenderDevice& device, std::span<const Vec2> p, float width, SDL_Color color,
                            bool closed) {
    buildStroke(p, width, color, closed);
    submit(device);
}

void PolylineStroke::fill(RenderDevice& device, std::span<const Vec2> p, SDL_Color color) {
    buildFill(p, color);
    submit(device);
}

void PolylineStroke::buildStroke(std::span<const Vec2> p, float width, SDL_Color color, bool closed) {
    vertices_.clear();
    indices_.clear();
    const std::size_t n = p.size();
    if (n < 2 || width <= 0) return;
    const float half = width / 2;
    auto normal = [](Vec2 a, Vec2 b) {
        Vec2 d = (b - a).normalized();
        return Vec2{-d.y, d.x};
    };
    auto add = [&](Vec2 q) { vertices_.push_back(SDL_Vertex{{q.x, q.y}, color, {0.5f, 0.5f}}); };
    for (std::size_t i = 0; i < n; ++i) {
        const bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
        // Adding n before taking 1 keeps the unsigned index from wrapping at the first point. An
        // open line gets wrapped neighbours at its ends too, but hasPrev and hasNext keep them out
        // of use.
        const Vec2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
        Vec2 nIn = hasPrev ? normal(prev, cur) : normal(cur, next);
        Vec2 nOut = hasNext ? normal(cur, next) : nIn;
        Vec2 miter = (nIn + nOut).normalized();
        // The cosine of half the turn. Dividing by it below lengthens the offset so that both
        // edges keep their width: at a right angle it is about 0.71 and the corner lies 1.41 half
        // widths out.
        float cosHalf = miter.dot(nOut);
        // The sum of the normals vanishes when the line doubles back. The limit of 0.5 is a turn
        // of 120 degrees, so a mitre reaches at most two half widths.
        if (miter.length() < 0.5f || cosHalf < 0.5f) {
            // Sharp corner: no long spike, the two segments meet bevelled.
            miter = nOut;
            cosHalf = 1;
        }
        const Vec2 off = miter * (half / cosHalf);
        add(cur + off);
        add(cur - off);
    }
    const std::size_t segments = closed ? n : n - 1;
    for (std::size_t s = 0; s < segments; ++s) {
        // Point s owns vertices 2s and 2s + 1, one on each side. Two points give 0, 1, 2 and 2, 1,
        // 3; in a closed line the last segment wraps to vertex 0.
        const int a = static_cast<int>(s * 2), b = static_cast<int>(((s + 1) % n) * 2);
        indices_.insert(indices_.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
}

void PolylineStroke::buildFill(std::span<const Vec2> p, SDL_Color color) {
    vertices_.clear();
    indices_.clear();
    remaining_.clear();
    const int n = static_cast<int>(p.size());
    if (n < 3) return;
    float area = 0;
    for (int i = 0; i < n; ++i) {
        const Vec2 a = p[static_cast<std::size_t>(i)], b = p[static_cast<std::size_t>((i + 1) % n)];
        area += a.x * b.y - b.x * a.y;
        vertices_.push_back(SDL_Vertex{{a.x, a.y}, color, {0.5f, 0.5f}});
        remaining_.push_back(i);
    }
    // Twice the signed area tells which way the outline runs. Multiplying by this sign makes the
    // turn tests below work for either direction.
    const float orient = area > 0 ? 1.0f : -1.0f;
    auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    // A convex outline is fanned from its centre: small triangles, which the software
    // rasteriser walks much faster than the long slivers of ear clipping.
    bool convex = true;
    Vec2 centre;
    for (int i = 0; i < n && convex; ++i) {
        const Vec2 a = p[static_cast<std::size_t>(i)], b = p[static_cast<std::size_t>((i + 1) % n)],
                   c = p[static_cast<std::size_t>((i + 2) % n)];
        // Zero is allowed, so points along a straight edge do not make the outline count as
        // concave.
        convex = cross(a, b, c) * orient >= 0;
        centre += a / static_cast<float>(n);
    }
    if (convex) {
        vertices_.push_back(SDL_Vertex{{centre.x, centre.y}, color, {0.5f, 0.5f}});
        // The centre was added after the n outline points, so its index is n.
        for (int i = 0; i < n; ++i) indices_.insert(indices_.end(), {n, i, (i + 1) % n});
        return;
    }
    int guard = n * n;
    std::size_t from = 0;
    while (remaining_.size() > 3 && guard-- > 0) {
        const std::size_t m = remaining_.size();
        bool clipped = false;
        // Ears are searched from where the last one was cut, which keeps this near O(n^2).
        for (std::size_t step = 0; step < m; ++step) {
            const std::size_t i = (from + step) % m;
            const int ia = remaining_[(i + m - 1) % m], ib = remaining_[i], ic = remaining_[(i + 1) % m];
            const Vec2 a = p[static_cast<std::size_t>(ia)], b = p[static_cast<std::size_t>(ib)],
                       c = p[static_cast<std::size_t>(ic)];
            // A corner that turns inwards or is straight cannot be an ear.
            if (cross(a, b, c) * orient <= 0) continue;
            bool inside = false;
            for (int j : remaining_) {
                if (j == ia || j == ib || j == ic) continue;
                const Vec2 q = p[static_cast<std::size_t>(j)];
                // Points on the triangle's edge count as inside, so an ear that only touches
                // another corner is refused.
                if (cross(a, b, q) * orient >= 0 && cross(b, c, q) * orient >= 0 &&
                    cross(c, a, q) * orient >= 0) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            indices_.insert(indices_.end(), {ia, ib, ic});
            remaining_.erase(remaining_.begin() + static_cast<long>(i));
            // Back to the corner before the cut, since its angle has just changed and it may now
            // be an ear.
            from = i == 0 ? 0 : i - 1;
            clipped = true;
            break;
        }
        if (!clipped) break;  // not a simple polygon: draw what was found
    }
    // Cutting stops at three corners, which are the last triangle: an outline of n points gives n
    // - 2 in all.
    if (remaining_.size() == 3)
        indices_.insert(indices_.end(), {remaining_[0], remaining_[1], remaining_[2]});
}

}  // namespace crease
