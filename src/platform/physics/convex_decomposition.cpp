#include "platform/physics/convex_decomposition.hpp"

#include <algorithm>
#include <cmath>

namespace crease {
namespace {
constexpr float kEps = 1e-7f;

float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return cross(a, b, p) > kEps && cross(b, c, p) > kEps && cross(c, a, p) > kEps;
}
}  // namespace

void ConvexDecomposition::run(std::span<const Vec2> outline, std::size_t maxVertices) {
    ring_.clear();
    for (Vec2 p : outline)
        if (ring_.empty() || (p - ring_.back()).length() > 1e-5f) ring_.push_back(p);
    while (ring_.size() > 1 && (ring_.front() - ring_.back()).length() <= 1e-5f) ring_.pop_back();
    polyCount_ = 0;
    points_.clear();
    ranges_.clear();
    const std::size_t n = ring_.size();
    if (n < 3) return;
    // At most n - 2 pieces of three points each: an outline that wobbles into more pieces
    // than before finds room for them.
    ranges_.reserve(n - 2);
    points_.reserve(3 * (n - 2));

    float area = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 a = ring_[i], b = ring_[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    if (area < 0) std::reverse(ring_.begin(), ring_.end());

    // Each piece's buffer holds the largest merge from the start: merges move pieces between
    // buffers, so an outline that wobbles would otherwise grow one now and then.
    for (std::vector<int>& p : polys_) p.reserve(maxVertices);
    auto addPoly = [&](std::initializer_list<int> idx) {
        if (polys_.size() <= polyCount_) polys_.emplace_back().reserve(std::max<std::size_t>(maxVertices, 3));
        polys_[polyCount_].assign(idx.begin(), idx.end());
        ++polyCount_;
    };

    remaining_.resize(n);
    for (std::size_t i = 0; i < n; ++i) remaining_[i] = static_cast<int>(i);
    while (remaining_.size() > 3) {
        const std::size_t m = remaining_.size();
        bool clipped = false;
        for (std::size_t i = 0; i < m && !clipped; ++i) {
            int ip = remaining_[(i + m - 1) % m], ic = remaining_[i], in = remaining_[(i + 1) % m];
            Vec2 a = ring_[ip], b = ring_[ic], c = ring_[in];
            float turn = cross(a, b, c);
            if (std::fabs(turn) <= kEps) {
                // A straight or doubled-back point adds nothing; drop it.
                remaining_.erase(remaining_.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            if (turn < 0) continue;
            bool ear = true;
            for (std::size_t k = 0; k < m && ear; ++k) {
                int v = remaining_[k];
                if (v == ip || v == ic || v == in) continue;
                if (insideTriangle(ring_[v], a, b, c)) ear = false;
            }
            if (!ear) continue;
            addPoly({ip, ic, in});
            remaining_.erase(remaining_.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // A self-intersecting outline can run out of ears; keep what was cut so far.
        if (!clipped) break;
    }
    if (remaining_.size() == 3 &&
        cross(ring_[remaining_[0]], ring_[remaining_[1]], ring_[remaining_[2]]) > kEps)
        addPoly({remaining_[0], remaining_[1], remaining_[2]});

    for (bool again = true; again;) {
        again = false;
        for (std::size_t a = 0; a < polyCount_ && !again; ++a)
            for (std::size_t b = a + 1; b < polyCount_ && !again; ++b)
                if (tryMerge(a, b, maxVertices)) again = true;
    }

    for (std::size_t p = 0; p < polyCount_; ++p) {
        ranges_.push_back({points_.size(), polys_[p].size()});
        for (int v : polys_[p]) points_.push_back(ring_[v]);
    }
}

bool ConvexDecomposition::tryMerge(std::size_t a, std::size_t b, std::size_t maxVertices) {
    const std::vector<int>& pa = polys_[a];
    const std::vector<int>& pb = polys_[b];
    if (pa.size() + pb.size() - 2 > maxVertices) return false;
    for (std::size_t i = 0; i < pa.size(); ++i) {
        int u = pa[i], v = pa[(i + 1) % pa.size()];
        for (std::size_t j = 0; j < pb.size(); ++j) {
            if (pb[j] != v || pb[(j + 1) % pb.size()] != u) continue;
            // pa: ... u v ...; pb: ... v u ...; the union walks pa up to u, then pb from u round to v.
            merged_.clear();
            for (std::size_t k = 0; k < pa.size(); ++k) merged_.push_back(pa[(i + 1 + k) % pa.size()]);
            for (std::size_t k = 2; k < pb.size(); ++k) merged_.push_back(pb[(j + k) % pb.size()]);
            const std::size_t m = merged_.size();
            for (std::size_t k = 0; k < m; ++k)
                if (cross(ring_[merged_[k]], ring_[merged_[(k + 1) % m]], ring_[merged_[(k + 2) % m]]) <=
                    kEps)
                    return false;
            polys_[a].assign(merged_.begin(), merged_.end());
            std::swap(polys_[b], polys_[polyCount_ - 1]);
            --polyCount_;
            return true;
        }
    }
    return false;
}

}  // namespace crease
