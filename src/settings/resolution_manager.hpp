#pragma once

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {

// Remembers the screen's own resolution once per run and applies the quality divisor to it.
// On the desktop the divided size is the size the game draws its picture at, scaled up to
// the window; whether the game runs full screen or in a window stays the player's choice.
class ResolutionManager : public Component, public ResolutionManagerState {
public:
    static void describe(TypeBuilder<ResolutionManager>& t);
    void start() override;

    // Throws std::invalid_argument for a divisor below 1.
    void setResolution(int quality);
};

}  // namespace crease
