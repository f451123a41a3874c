#include "core/goal_script.hpp"

#include "platform/process_state.hpp"

namespace crease {

bool GoalScript::cleared;

namespace {

const bool initialState = ProcessState::add([] {
    GoalScript::cleared = false;
});

}  // namespace

}  // namespace crease
