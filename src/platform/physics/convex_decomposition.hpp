#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/math_types.hpp"

namespace crease {

// Cuts a simple polygon (either winding, not self-intersecting) into convex pieces of at most
// `maxVertices` points: ear clipping, then merging neighbours while they stay convex. Keeps its
// buffers between calls so that rebuilding an outline every frame does not allocate.
class ConvexDecomposition {
public:
    void run(std::span<const Vec2> outline, std::size_t maxVertices = 8);

    std::size_t pieceCount() const { return ranges_.size(); }
    std::span<const Vec2> piece(std::size_t i) const {
        return std::span<const Vec2>(points_).subspan(ranges_[i].first, ranges_[i].count);
    }

private:
    struct Range {
        std::size_t first, count;
    };
    bool tryMerge(std::size_t a, std::size_t b, std::size_t maxVertices);

    std::vector<Vec2> ring_;
    std::vector<int> remaining_;
    std::vector<std::vector<int>> polys_;
    std::size_t polyCount_ = 0;
    std::vector<int> merged_;
    std::vector<Vec2> points_;
    std::vector<Range> ranges_;
};

}  // namespace crease
