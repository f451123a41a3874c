#include "state/game_state.hpp"

#include "platform/base/process_state.hpp"

namespace crease {

namespace {

void ignoreSwipe(SwipeData) {}

const bool initialState = ProcessState::add([] {
    FoldingScriptState::resetValues();
    GoalScriptState::resetValues();
    StarSystemState::resetValues();
    SlimeLaunchState::resetValues();
    CameraShakeState::resetValues();
    BlackFadeState::resetValues();
    SwipeDetectorState::resetValues();
    UnlockerStageState::resetValues();
    FirstLookStoryState::resetValues();
    SelectionScreenState::resetValues();
    HintStagesState::resetValues();
    PrivacyPoliciesState::resetValues();
    ShowAdsState::resetValues();
    ResolutionManagerState::resetValues();
    FlagColorState::resetValues();
    SoundManagerState::resetValues();
    LanguageSelectorState::resetValues();
    BGMPersistenceState::resetValues();
    DesktopSettingsState::resetValues();
    StoryInputLockerState::resetValues();
    VNTextReaderState::resetValues();
    RandomRotationPerSecondsState::resetValues();
});

}  // namespace

void SwipeDetectorState::resetValues() {
    OnSwipe.clear();
    OnSwipe.add<&ignoreSwipe>();
}

}  // namespace crease
