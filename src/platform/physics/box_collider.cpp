/*
 * Supplies the rectangle for the shared collider code. Sizes from setSize and from described
 * fields pass the same check, and a change only marks the shape for rebuilding.
 */
#include "platform/physics/box_collider.hpp"

#include <cmath>
#include <stdexcept>

namespace crease {

CREASE_COMPONENT(BoxCollider, "BoxCollider");

void BoxCollider::checkSize(Vec2 s) {
    // Negated so that NaN, which fails every comparison, is refused too; infinity is left to
    // checkExtent.
    if (!(s.x > 0 && s.y > 0))
        throw std::invalid_argument("size must be positive, got [" + std::to_string(s.x) + ", " +
                                    std::to_string(s.y) + "]");
    checkExtent(s, "size");
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    describeCommon(t);
    t.field("size", &BoxCollider::size_).validate([](const BoxCollider& c) {
        validateCommon(c);
        checkSize(c.size_);
    });
}

void BoxCollider::setSize(Vec2 size) {
    checkSize(size);
    size_ = size;
    shapeChanged();
}

void BoxCollider::buildShapes(ShapeSink& sink) const {
    // Size (2, 1) at offset (1, 0) spans x 0 to 2 and y -0.5 to 0.5.
    Vec2 h = size_ * 0.5f, o = offset();
    const Vec2 corners[4] = {
        {o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}};
    sink.convex(corners);
}

}  // namespace crease
