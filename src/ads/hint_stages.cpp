/*
 * Chooses what the hint button does from an unlock table indexed by scene: an unlocked scene shows
 * its arrows at once, a locked one opens the ad offer and pauses the game.
 */
#include "ads/hint_stages.hpp"

#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"
#include "state/save_manager.hpp"

namespace crease {

void HintStages::UnlockHint(int id) {
    StagesHint[id] = true;
    SaveManager::SaveMobileData();
}

// Static, so there is no component to ask for its runtime; the current one names the scene.
void HintStages::UnlockHint() { UnlockHint(Runtime::current().activeSceneIndex()); }

void HintStages::OpenAskAd() {
    const int index = runtime().activeSceneIndex();
    if (StagesHint[index]) {
        hint->setActive(true);
        shownThisRun[index] = true;
        return;
    }
    ads->setActive(true);
    time->Paused(true);
}

void HintStages::describe(TypeBuilder<HintStages>& t) {
    t.field("time", &HintStages::time)
        .field("ads", &HintStages::ads)
        .field("hint", &HintStages::hint)
        .operation("OpenAskAd", &HintStages::OpenAskAd);
}

CREASE_COMPONENT(HintStages, "HintStages");

}  // namespace crease
