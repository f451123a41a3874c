#pragma once

#include "platform/physics/collider.hpp"

namespace crease {

// A rectangle of `size` centred on the offset.
class BoxCollider : public Collider {
public:
    static void describe(TypeBuilder<BoxCollider>& t);

    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

protected:
    void buildShapes(ShapeSink& sink) const override;

private:
    static void checkSize(Vec2 s);

    Vec2 size_{1, 1};
};

}  // namespace crease
