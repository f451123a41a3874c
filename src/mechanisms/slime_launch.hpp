#pragma once

#include "platform/component.hpp"

namespace crease {

// The slime launcher.
class SlimeLaunch : public Component {
public:
    // Game time the primary button has been held over a launcher that can shoot.
    static float slimeTime;
};

}  // namespace crease
