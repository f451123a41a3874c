#include "core/pause_menu.hpp"

#include "core/goal_script.hpp"
#include "core/time_manager.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

void PauseMenu::describe(TypeBuilder<PauseMenu>& t) {
    t.field("panel", &PauseMenu::panel)
        .operation("Open", &PauseMenu::Open)
        .operation("Close", &PauseMenu::Close);
}

void PauseMenu::Open() {
    TimeManager::PausedStatic(true);
    panel->setActive(true);
}

void PauseMenu::Close() {
    panel->setActive(false);
    TimeManager::PausedStatic(false);
}

void PauseMenu::update() {
    const Input& in = runtime().input();
    // A player who switches away mid-stage comes back to the pause panel; after the goal
    // there is nothing left to miss.
    if (in.focusLost() && !GoalScript::cleared) {
        if (!panel->activeSelf()) Open();
        return;
    }
    if (!in.keyPressed("escape")) return;
    if (panel->activeSelf())
        Close();
    else
        Open();
}

CREASE_COMPONENT(PauseMenu, "PauseMenu");

}  // namespace crease
