#pragma once

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {

// Turns its object to a random angle in [`Min`, `Max`] degrees every `delay` seconds of game
// time: a hand-drawn jitter for decoration.
class RandomRotationPerSeconds : public Component, public RandomRotationPerSecondsState {
public:
    float Min = -7;
    float Max = 7;

    static void describe(TypeBuilder<RandomRotationPerSeconds>& t);
    void start() override;

private:
    Sequence jitter();
};

}  // namespace crease
