#pragma once

#include "platform/component.hpp"

namespace crease {

// Turns its object to random angles.
class RandomRotationPerSeconds : public Component {
public:
    // Pause between random rotations; nothing changes it.
    static float delay;
};

}  // namespace crease
