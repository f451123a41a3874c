#pragma once

#include "platform/base/math_types.hpp"
#include "platform/objects/component.hpp"

namespace crease {

// Keeps its object upright (or at `rotation`) in the world while its parents turn.
class FixedRotation : public Component {
public:
    // Degrees; the sheet is flat, so only z turns anything.
    Vec3 rotation{0, 0, 0};

    static void describe(TypeBuilder<FixedRotation>& t);
    void update() override;
};

}  // namespace crease
