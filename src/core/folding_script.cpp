#include "core/folding_script.hpp"

#include "platform/process_state.hpp"

namespace crease {

bool FoldingScript::CanUpdate;
bool FoldingScript::isFolding;

namespace {

const bool initialState = ProcessState::add([] {
    FoldingScript::CanUpdate = true;
    FoldingScript::isFolding = false;
});

}  // namespace

}  // namespace crease
