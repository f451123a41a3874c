/*
 * Passes scene changes, by build index or by name, to the current runtime, and reloads the active
 * scene when R is pressed.
 */
#include "core/stage_manager.hpp"

#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

void StageManager::LoadScene(int id) { Runtime::current().loadScene(id); }

void StageManager::LoadSceneByName(const std::string& name) { Runtime::current().loadScene(name); }

void StageManager::NextScene() {
    Runtime& rt = Runtime::current();
    // From the last scene in the build list this index is one past the end, so the load is logged
    // and ignored and the scene stays.
    rt.loadScene(rt.activeSceneIndex() + 1);
}

void StageManager::ResetStageStatic() {
    Runtime& rt = Runtime::current();
    rt.loadScene(rt.activeSceneName());
}

void StageManager::describe(TypeBuilder<StageManager>& t) {
    t.operation("LoadSceneNotStatic", &StageManager::LoadSceneNotStatic)
        .operation("LoadSceneByNameNotStatic", &StageManager::LoadSceneByNameNotStatic)
        .operation("ResetStage", &StageManager::ResetStage);
}

void StageManager::update() {
    if (runtime().input().keyPressed("r")) ResetStage();
}

CREASE_COMPONENT(StageManager, "StageManager");

}  // namespace crease
