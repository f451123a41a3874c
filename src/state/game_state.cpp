/*
 * Registers the one function that gives the state groups their initial values, and holds the group
 * code that needs other platform headers: the swipe event's reset and the interstitial counters.
 * The counters of deaths and of stages run apart, and reaching a limit asks the ads service for
 * the placement.
 */
#include "state/game_state.hpp"

#include "platform/base/process_state.hpp"
#include "platform/objects/ads_service.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/time/clock.hpp"

namespace crease {

namespace {

void ignoreSwipe(SwipeData) {}

// The fields in the header carry no initial values of their own, so a new group needs its line
// here.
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
    KeyBindingsState::resetValues();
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

namespace crease {

void ShowAdsState::ShowAdCounterResetStatic() {
    ++iterations;
    deathCounterCheck();
}

void ShowAdsState::deathCounterCheck() {
    // The seventh death raises the count to 7 and passes this test; while BuildAd is off the count
    // just keeps growing.
    if (iterations < kDeathsPerVideo || !BuildAd) return;
    showPlacement(placement);
    iterations = 0;
    pauseForInterstitial();
}

// Reads the stage count without raising it, so the caller has to. Unlike the death path it takes
// no clock hold.
void ShowAdsState::stageCounterCheck() {
    if (stagesIterations < kStagesPerVideo || !BuildAd) return;
    showPlacement(placement);
    stagesIterations = 0;
}

void ShowAdsState::showPlacement(std::string_view placementId) {
    if (AdsService* ads = Runtime::find<AdsService>()) ads->show(placementId);
}

void ShowAdsState::pauseForInterstitial() {
    // Only while a video is on its way: a show that could not even be asked for would leave
    // nothing to end the hold.
    if (Runtime::find<AdsService>() == nullptr) return;
    Clock::hold(Clock::Hold::Pause);
    Clock::hold(Clock::Hold::Interstitial);
}

}  // namespace crease
