#pragma once

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {

// Gives a flag's animation the chosen colour (its integer parameter "Color").
class FlagColor : public Component, public FlagColorState {
public:
    static void describe(TypeBuilder<FlagColor>& t);
    void start() override;

    void SetColorFlag();
};

}  // namespace crease
