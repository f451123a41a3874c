#pragma once

#include "platform/objects/component.hpp"

namespace crease {

// Marks a spike that rides on a moving piece; the spike's own component does the killing.
class MovingSpike : public Component {
public:
    static void describe(TypeBuilder<MovingSpike>&) {}
};

}  // namespace crease
