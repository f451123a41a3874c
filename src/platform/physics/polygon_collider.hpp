#pragma once

#include <vector>

#include "platform/physics/collider.hpp"

namespace crease {

// Filled outlines, one per path, in the object's local space (plus the offset). Each path is a
// simple polygon of either winding; it is cut into convex pieces for the simulation.
class PolygonCollider : public Collider {
public:
    static void describe(TypeBuilder<PolygonCollider>& t);

    std::size_t pathCount() const { return paths_.size(); }
    // Throws IndexOutOfRange past the last path.
    const std::vector<Vec2>& path(std::size_t index) const;
    // Replaces path `index`, or adds it when index == pathCount(). At least 3 points.
    void setPath(std::size_t index, std::span<const Vec2> points);

protected:
    void buildShapes(ShapeSink& sink) const override;

private:
    static constexpr std::size_t kMaxPaths = 64;
    static constexpr std::size_t kMaxPathPoints = 256;
    static void checkPath(std::span<const Vec2> points);

    std::vector<std::vector<Vec2>> paths_{{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
};

}  // namespace crease
