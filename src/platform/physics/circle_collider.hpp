#pragma once

#include "platform/physics/collider.hpp"

namespace crease {

// A circle of `radius` around the offset; under a non-uniform scale the larger axis counts.
class CircleCollider : public Collider {
public:
    static void describe(TypeBuilder<CircleCollider>& t);

    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    void buildShapes(ShapeSink& sink) const override;

private:
    static void checkRadius(float r);

    float radius_ = 0.5f;
};

}  // namespace crease
