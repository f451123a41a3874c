#pragma once

#include "platform/objects/component.hpp"

namespace crease {

// Pauses and resumes the game: the pause holds the game clock and the pause flag blocks
// folding and the timed platforms.
class TimeManager : public Component {
public:
    // The pause flag is the clock's pause hold itself, so that the two cannot disagree; a
    // scene load ends both.
    struct PauseFlag {
        operator bool() const;
        PauseFlag& operator=(bool on);
    };
    static PauseFlag paused;

    static void PausedStatic(bool flag);
    void Paused(bool flag) { PausedStatic(flag); }

    static void describe(TypeBuilder<TimeManager>& t);
};

}  // namespace crease
