#pragma once

#include "platform/component.hpp"

namespace crease {

// The sound switches.
class SoundManager : public Component {
public:
    // Sound effects on.
    static bool SFX;
    // Music on.
    static bool BGM;
};

}  // namespace crease
