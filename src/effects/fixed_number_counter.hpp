#pragma once

#include "platform/objects/component.hpp"
#include "platform/base/math_types.hpp"

namespace crease {

// Keeps a number under a mirrored counter piece readable: its scale follows the parent's
// signs, so the two mirrorings cancel.
class FixedNumberCounter : public Component {
public:
    Vec3 normalScale{1, 1, 1};

    static void describe(TypeBuilder<FixedNumberCounter>&) {}
    void start() override;
    void update() override;
};

}  // namespace crease
