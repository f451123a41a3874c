#include "progress/unlocker_stage.hpp"

#include "platform/process_state.hpp"

namespace crease {

CheckedArray<bool, 20> UnlockerStage::isWatched;

namespace {

const bool initialState = ProcessState::add([] {
    UnlockerStage::isWatched.fill(false);
});

}  // namespace

}  // namespace crease
