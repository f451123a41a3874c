/*
 * Keeps the best star count of each stage in a static table and saves it when a count rises.
 */
#include "core/star_system.hpp"

#include "platform/objects/registry.hpp"
#include "state/save_manager.hpp"

namespace crease {

void StarSystem::setStarsStage(std::uint8_t stars, int stage) {
    if (StagesStars[stage] >= stars) return;
    StagesStars[stage] = stars;
    SaveManager::SaveStars();
}

std::int32_t StarSystem::GetStarsTotalStatic() {
    std::int32_t total = 0;
    for (std::uint8_t s : StagesStars) total += s;
    return total;
}

void StarSystem::start() {
    starPicked = 0;
    SaveManager::LoadStarsData();
    // Summed after the load, so the total reflects the reloaded table.
    TotalStars = GetStarsTotalStatic();
}

CREASE_COMPONENT(StarSystem, "StarSystem");

}  // namespace crease
