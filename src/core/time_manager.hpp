#pragma once

#include "platform/component.hpp"

namespace crease {

// Pauses and resumes the game: the game clock stops and the pause flag blocks folding and
// the timed platforms.
class TimeManager : public Component {
public:
    // The game is paused (together with a time scale of 0).
    static bool paused;

    static void PausedStatic(bool flag);
    void Paused(bool flag) { PausedStatic(flag); }

    static void describe(TypeBuilder<TimeManager>& t);
};

}  // namespace crease
