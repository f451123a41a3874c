#pragma once

#include <cstdint>

#include "platform/base/checked_array.hpp"
#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {

// The stars of every stage. One sits in each stage scene; when it starts, a new attempt
// begins: no star picked yet, the stars file reloaded and the total recomputed.
class StarSystem : public Component, public StarSystemState {
public:
    // Keeps the best count for the stage and saves the stars file when it improved.
    // A build index outside the table ends the step with IndexOutOfRange.
    static void setStarsStage(std::uint8_t stars, int stage);
    static std::int32_t GetStarsTotalStatic();

    static void describe(TypeBuilder<StarSystem>&) {}
    void start() override;
};

}  // namespace crease
