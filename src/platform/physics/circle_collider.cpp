/*
 * Supplies the circle for the shared collider code, with one radius check behind both the setter
 * and the described field.
 */
#include "platform/physics/circle_collider.hpp"

#include <cmath>
#include <stdexcept>

namespace crease {

CREASE_COMPONENT(CircleCollider, "CircleCollider");

void CircleCollider::checkRadius(float r) {
    if (!(r > 0)) throw std::invalid_argument("radius must be positive, got " + std::to_string(r));
    // The check takes two coordinates; the zero always passes, so only the radius is tested.
    checkExtent({r, 0}, "radius");
}

void CircleCollider::describe(TypeBuilder<CircleCollider>& t) {
    describeCommon(t);
    t.field("radius", &CircleCollider::radius_).validate([](const CircleCollider& c) {
        validateCommon(c);
        checkRadius(c.radius_);
    });
}

void CircleCollider::setRadius(float radius) {
    // Checked before storing, so a refused radius leaves the old one in place.
    checkRadius(radius);
    radius_ = radius;
    shapeChanged();
}

void CircleCollider::buildShapes(ShapeSink& sink) const { sink.circle(offset(), radius_); }

}  // namespace crease
