#pragma once

#include "platform/base/math_types.hpp"
#include "platform/objects/component.hpp"

namespace crease {

// Fits the object's box collider to its sprite, less `extractinSize`, for pieces whose drawing
// includes a shadow that must not be solid.
class AdjustBoxColliderForShadow : public Component {
public:
    Vec2 extractinSize{0, 0};

    static void describe(TypeBuilder<AdjustBoxColliderForShadow>& t);
    void start() override;
};

}  // namespace crease
