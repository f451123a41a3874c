/*
 * Adds up the stars of a stage range and writes the sum and the range's maximum to a label, at
 * scene start and again whenever ChangeTextNumber() is invoked.
 */
#include "progress/star_level_counter.hpp"

#include <string>

#include "core/star_system.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

void StarLevelCounter::ChangeTextNumber() {
    std::int64_t sum = 0;
    // The 64-bit counter can step past the largest 32-bit endStage, so the loop still ends there.
    for (std::int64_t i = startStage; i <= endStage; ++i) sum += StarSystem::StagesStars[i];
    // Both ends count: stages 1 to 10 give 3 * (10 - 1 + 1) = 30.
    constexpr std::int64_t kStarsPerStage = 3;
    // 64 bits: a reversed range from a scene must not overflow the possible count.
    const std::int64_t possible = kStarsPerStage * (std::int64_t{endStage} - startStage + 1);
    text->setText(std::to_string(sum) + "/" + std::to_string(possible));
}

void StarLevelCounter::describe(TypeBuilder<StarLevelCounter>& t) {
    t.field("start", &StarLevelCounter::startStage)
        .field("end", &StarLevelCounter::endStage)
        .field("text", &StarLevelCounter::text)
        .operation("ChangeTextNumber", &StarLevelCounter::ChangeTextNumber);
}

CREASE_COMPONENT(StarLevelCounter, "StarLevelCounter");

}  // namespace crease
