#pragma once

#include <cstdint>

#include "platform/checked_array.hpp"
#include "platform/component.hpp"

namespace crease {

// The stars of every stage. One sits in each stage scene; when it starts, a new attempt
// begins: no star picked yet, the stars file reloaded and the total recomputed.
class StarSystem : public Component {
public:
    // Best number of stars taken in each stage, by build index.
    static CheckedArray<std::uint8_t, 512> StagesStars;
    // Sum of StagesStars as computed when a StarSystem last started.
    static std::int32_t TotalStars;
    // Stars picked up so far in the running attempt.
    static std::uint8_t starPicked;

    // Keeps the best count for the stage and saves the stars file when it improved.
    // A build index outside the table ends the step with IndexOutOfRange.
    static void setStarsStage(std::uint8_t stars, int stage);
    static std::int32_t GetStarsTotalStatic();

    static void describe(TypeBuilder<StarSystem>&) {}
    void start() override;
};

}  // namespace crease
