#pragma once

#include <cstdint>

#include "platform/checked_array.hpp"
#include "platform/component.hpp"

namespace crease {

// The stars of every stage.
class StarSystem : public Component {
public:
    // Best number of stars taken in each stage, by build index.
    static CheckedArray<std::uint8_t, 512> StagesStars;
    // Sum of StagesStars as computed when a StarSystem last started.
    static std::int32_t TotalStars;
    // Stars picked up so far in the running attempt.
    static std::uint8_t starPicked;
};

}  // namespace crease
