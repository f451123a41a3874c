/*
 * Keeps a process-wide list of callbacks and runs them in the order they were added.
 */
#include "platform/base/process_state.hpp"

#include <vector>

namespace crease {
namespace {
// Built on first use, because other files call add() from their static initialisers.
std::vector<std::function<void()>>& resetters() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

bool ProcessState::add(std::function<void()> resetter) {
    resetter();
    resetters().push_back(std::move(resetter));
    return true;
}

void ProcessState::resetAll() {
    for (auto& r : resetters()) r();
}

}  // namespace crease
