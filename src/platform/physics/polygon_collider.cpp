/*
 * Stores outlines as lists of points and cuts them into convex pieces when the collider's shapes
 * are built. Paths are checked by checkPath both when set from code and when validated through
 * describe, so buildShapes can work on them without checking again. A changed path is announced
 * through shapeChanged.
 */
#include "platform/physics/polygon_collider.hpp"

#include <cmath>
#include <stdexcept>

#include "platform/base/errors.hpp"
#include "platform/physics/convex_decomposition.hpp"

namespace crease {

CREASE_COMPONENT(PolygonCollider, "PolygonCollider");

void PolygonCollider::checkPath(std::span<const Vec2> points) {
    if (points.size() < 3)
        throw std::invalid_argument("a path needs at least 3 points, got " + std::to_string(points.size()));
    // Cutting a path into convex pieces takes time with the cube of its points.
    if (points.size() > kMaxPathPoints)
        throw std::invalid_argument("a path holds at most " + std::to_string(kMaxPathPoints) + " points");
    // Sums twice the signed area, in double so that large coordinates do not swallow a small area.
    // A 1 by 1 square gives 2 or -2 depending on its winding, hence the fabs below.
    double area = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        checkExtent(points[i], "path points");
        const Vec2 a = points[i], b = points[(i + 1) % points.size()];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    if (std::fabs(area) < 1e-6) throw std::invalid_argument("a path must enclose an area");
}

void PolygonCollider::describe(TypeBuilder<PolygonCollider>& t) {
    describeCommon(t);
    t.field("paths", &PolygonCollider::paths_).validate([](const PolygonCollider& c) {
        validateCommon(c);
        if (c.paths_.size() > kMaxPaths)
            throw std::invalid_argument("at most " + std::to_string(kMaxPaths) + " paths");
        for (std::size_t i = 0; i < c.paths_.size(); ++i) {
            // Caught and thrown again only to put the index of the failing path in the message.
            try {
                checkPath(c.paths_[i]);
            } catch (const std::invalid_argument& e) {
                throw std::invalid_argument("paths[" + std::to_string(i) + "]: " + e.what());
            }
        }
    });
}

const std::vector<Vec2>& PolygonCollider::path(std::size_t index) const {
    if (index >= paths_.size())
        throw IndexOutOfRange("polygon collider on '" + gameObject().path() + "' has no path " +
                              std::to_string(index) + " (it has " + std::to_string(paths_.size()) + ")");
    return paths_[index];
}

void PolygonCollider::setPath(std::size_t index, std::span<const Vec2> points) {
    if (index > paths_.size())
        throw IndexOutOfRange("polygon collider on '" + gameObject().path() + "' cannot set path " +
                              std::to_string(index) + " (it has " + std::to_string(paths_.size()) + ")");
    // Checked before anything is changed, so a rejected path leaves the collider as it was.
    checkPath(points);
    // Reached only when adding to a full collider: with 64 paths, index 64 passes the range check
    // above but would make a 65th.
    if (index == kMaxPaths) throw std::invalid_argument("at most " + std::to_string(kMaxPaths) + " paths");
    if (index == paths_.size()) paths_.emplace_back();
    paths_[index].assign(points.begin(), points.end());
    shapeChanged();
}

void PolygonCollider::buildShapes(ShapeSink& sink) const {
    // One decomposition serves every polygon collider: the simulation is single-threaded.
    static ConvexDecomposition pieces;
    static std::vector<Vec2> shifted;
    std::size_t most = 0;
    // Cutting n points into triangles gives n - 2 of them, the upper bound for convex pieces:
    // paths of 4 and 6 points give 2 + 4 = 6. The size test keeps the unsigned subtraction from
    // wrapping.
    for (const auto& path : paths_) most += path.size() > 2 ? path.size() - 2 : 0;
    sink.expect(most);
    for (const auto& path : paths_) {
        shifted.clear();
        for (Vec2 p : path) shifted.push_back(p + offset());
        // Each path is cut on its own, so one lying inside another does not make a hole in it. Its
        // pieces go to the sink before the shared decomposition runs again.
        pieces.run(shifted);
        for (std::size_t i = 0; i < pieces.pieceCount(); ++i) sink.convex(pieces.piece(i));
    }
}

}  // namespace crease
