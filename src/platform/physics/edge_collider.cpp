/*
 * Checks the points of an open chain and turns each neighbouring pair into one edge. Loaded
 * content and setPoints go through the same checkPoints, so buildShapes can rely on two or more
 * points that do not all coincide.
 */
#include "platform/physics/edge_collider.hpp"

#include <cmath>
#include <stdexcept>

namespace crease {

CREASE_COMPONENT(EdgeCollider, "EdgeCollider");

void EdgeCollider::checkPoints(std::span<const Vec2> points) {
    if (points.size() < 2)
        throw std::invalid_argument("points must hold at least 2 points, got " +
                                    std::to_string(points.size()));
    if (points.size() > kMaxPoints)
        throw std::invalid_argument("points must hold at most " + std::to_string(kMaxPoints) + " points");
    bool apart = false;
    for (Vec2 p : points) {
        checkExtent(p, "points");
        // Distances are taken from the first point only, so repeated points within the chain pass.
        // The segment between them has no length and is dropped later by FixtureBuilder::edge.
        apart = apart || (p - points[0]).length() > 1e-4f;
    }
    if (!apart) throw std::invalid_argument("points must not all lie on one spot");
}

void EdgeCollider::describe(TypeBuilder<EdgeCollider>& t) {
    describeCommon(t);
    t.field("points", &EdgeCollider::points_).validate([](const EdgeCollider& c) {
        validateCommon(c);
        checkPoints(c.points_);
    });
}

void EdgeCollider::setPoints(std::span<const Vec2> points) {
    // Checking first means that a throw leaves the old chain untouched.
    checkPoints(points);
    points_.assign(points.begin(), points.end());
    shapeChanged();
}

void EdgeCollider::buildShapes(ShapeSink& sink) const {
    Vec2 o = offset();
    for (std::size_t i = 0; i + 1 < points_.size(); ++i) sink.edge(points_[i] + o, points_[i + 1] + o);
}

}  // namespace crease
