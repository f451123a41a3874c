#include "core/star_system.hpp"

#include "platform/process_state.hpp"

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

}  // namespace crease
