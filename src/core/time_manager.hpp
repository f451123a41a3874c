#pragma once

#include "platform/component.hpp"

namespace crease {

// Pauses and resumes the game.
class TimeManager : public Component {
public:
    // The game is paused (together with a time scale of 0).
    static bool paused;
};

}  // namespace crease
