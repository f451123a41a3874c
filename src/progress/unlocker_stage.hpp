#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/checked_array.hpp"
#include "platform/objects/component.hpp"
#include "state/game_state.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/ui/button.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

// Makes the button of its object usable by the star total or by a watched chapter story.
// The state is decided once, when the scene starts; with both rules set the story rule is
// applied last and alone decides, with neither the button keeps the state the scene gave it.
class UnlockerStage : public Component, public UnlockerStageState {
public:
    std::int32_t Stars = 0;                  // stars needed; 0 or less: no star rule
    std::int32_t Chapter = 0;                // chapter whose story must have been seen; 0 or less: none
    Ref<Button> button;                      // the button of this object, taken when the scene starts
    std::vector<Ref<GameObject>> lockSigns;  // shown while the button is not usable (padlock, requirement)

    // Usable exactly when StarSystem.TotalStars reaches quantity; nothing for quantity <= 0.
    void UnlockByStars(int quantity);
    // Usable exactly when chapter `story` was watched; nothing for story <= 0.
    void UnlockByStory(int story);
    // Marks the chapter watched and saves the stars file.
    void ChapterWatched(int watched) { ChapterWatchedStatic(watched); }
    static void ChapterWatchedStatic(int watched);

    static void describe(TypeBuilder<UnlockerStage>& t);
    void start() override;
};

}  // namespace crease
