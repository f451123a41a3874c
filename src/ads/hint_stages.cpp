#include "ads/hint_stages.hpp"

#include "platform/process_state.hpp"

namespace crease {

CheckedArray<bool, 512> HintStages::StagesHint;

namespace {

const bool initialState = ProcessState::add([] {
    HintStages::StagesHint.fill(false);
});

}  // namespace

}  // namespace crease
