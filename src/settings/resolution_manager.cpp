#include "settings/resolution_manager.hpp"

#include "platform/process_state.hpp"

namespace crease {

std::int32_t ResolutionManager::quality;
ScreenResolution ResolutionManager::res;
bool ResolutionManager::checkedRes;

namespace {

const bool initialState = ProcessState::add([] {
    ResolutionManager::quality = 1;
    ResolutionManager::res = {};
    ResolutionManager::checkedRes = false;
});

}  // namespace

}  // namespace crease
