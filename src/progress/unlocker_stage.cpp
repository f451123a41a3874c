/*
 * Decides at scene start whether a button can be pressed, from the star total or from the shared
 * table of watched chapters, and shows the lock signs when it cannot. Both rules write the same
 * interactable flag, so the order in which start calls them matters.
 */
#include "progress/unlocker_stage.hpp"

#include "core/star_system.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "state/save_manager.hpp"

namespace crease {

void UnlockerStage::UnlockByStars(int quantity) {
    if (quantity <= 0) return;
    button->interactable = StarSystem::TotalStars >= quantity;
}

void UnlockerStage::UnlockByStory(int story) {
    if (story <= 0) return;
    button->interactable = isWatched[story];
}

void UnlockerStage::ChapterWatchedStatic(int watched) {
    // A button whose start has already run keeps its state until UnlockByStory is called again.
    isWatched[watched] = true;
    SaveManager::SaveStars();
}

void UnlockerStage::start() {
    // An object without a button fails only when a rule needs it.
    button = gameObject().getComponent<Button>();
    UnlockByStars(Stars);
    // With Stars 10, Chapter 2 and a total of 12, the line above enables the button and this one
    // disables it again while isWatched[2] is false.
    UnlockByStory(Chapter);
    // The signs read the button's final state, so this has to follow both rules.
    for (const Ref<GameObject>& sign : lockSigns) sign->setActive(!button->interactable);
}

void UnlockerStage::describe(TypeBuilder<UnlockerStage>& t) {
    t.field("Stars", &UnlockerStage::Stars)
        .field("Chapter", &UnlockerStage::Chapter)
        .field("lockSigns", &UnlockerStage::lockSigns)
        .operation("UnlockByStars", &UnlockerStage::UnlockByStars)
        .operation("UnlockByStory", &UnlockerStage::UnlockByStory)
        .operation("ChapterWatched", &UnlockerStage::ChapterWatched);
}

CREASE_COMPONENT(UnlockerStage, "UnlockerStage");

}  // namespace crease
