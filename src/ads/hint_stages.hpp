#pragma once

#include "core/time_manager.hpp"
#include "platform/objects/component.hpp"
#include "platform/objects/game_object.hpp"
#include "state/game_state.hpp"

namespace crease {

// The stage's hint button: the hint when it is unlocked, else the offer of a rewarded video.
class HintStages : public Component, public HintStagesState {
public:
    Ref<TimeManager> time;  // the stage's pause
    Ref<GameObject> ads;    // the offer of the rewarded video
    Ref<GameObject> hint;   // the row of arrows

    static void describe(TypeBuilder<HintStages>& t);

    // Unlocks for good and saves "/mobile.dat". Throws for an index outside the table.
    static void UnlockHint(int id);
    // The same for the running scene.
    static void UnlockHint();
    void OpenAskAd();
};

}  // namespace crease
