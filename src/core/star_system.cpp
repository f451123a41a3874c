#include "core/star_system.hpp"

#include "platform/process_state.hpp"
#include "platform/registry.hpp"
#include "progress/save_manager.hpp"

namespace crease {

CheckedArray<std::uint8_t, 512> StarSystem::StagesStars;
std::int32_t StarSystem::TotalStars;
std::uint8_t StarSystem::starPicked;

namespace {

const bool initialState = ProcessState::add([] {
    StarSystem::StagesStars.fill(0);
    StarSystem::TotalStars = 0;
    StarSystem::starPicked = 0;
});

}  // namespace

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
    TotalStars = GetStarsTotalStatic();
}

CREASE_COMPONENT(StarSystem, "StarSystem");

}  // namespace crease
