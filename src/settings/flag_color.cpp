#include "settings/flag_color.hpp"

#include "platform/process_state.hpp"

namespace crease {

std::int32_t FlagColor::Color;

namespace {

const bool initialState = ProcessState::add([] {
    FlagColor::Color = 0;
});

}  // namespace

}  // namespace crease
