#pragma once

#include <vector>

#include "platform/physics/collider.hpp"

namespace crease {

// An open chain of line segments through `points`, solid from both sides.
class EdgeCollider : public Collider {
public:
    static void describe(TypeBuilder<EdgeCollider>& t);

    const std::vector<Vec2>& points() const { return points_; }
    // At least two points.
    void setPoints(std::span<const Vec2> points);

protected:
    void buildShapes(ShapeSink& sink) const override;

private:
    static constexpr std::size_t kMaxPoints = 1024;
    static void checkPoints(std::span<const Vec2> points);

    std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace crease
