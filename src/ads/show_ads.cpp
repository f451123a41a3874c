/*
 * Passes ad requests to the service and turns the results into game effects. start() joins the
 * component to the service, the counting methods raise a counter before its check decides on an
 * ad, and a finished show comes back through onShowFinished(). There the placement and the
 * component's own flag together decide whether it acts.
 */
#include "ads/show_ads.hpp"

#include <algorithm>
#include <stdexcept>

#include "ads/hint_stages.hpp"
#include "core/time_manager.hpp"
#include "platform/base/log.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

void ShowAds::start() {
    AdsService& ads = runtime().requireService<AdsService>("no ads service is installed");
    // The listener is in place before initialize() runs, so nothing reported from then on can miss
    // it.
    ads.addListener(*this, *this);
    ads.initialize(gameId);
}

void ShowAds::ShowAd() {
    showPlacement(placement);
    iterations = 0;
}

void ShowAds::ShowAdCounterReset() {
    // Counted before the check: with two deaths so far, this one is checked as 3.
    ++iterations;
    Log::debug("adsReset:" + std::to_string(iterations));
    deathCounterCheck();
}

void ShowAds::ShowAdStages() {
    ++stagesIterations;
    stageCounterCheck();
}

void ShowAds::ResetIterations() { iterations = 0; }

void ShowAds::ShowRewardAd() { showPlacement(rewardedPlacement); }

void ShowAds::SetFINISH(int value) {
    // Success alone is tested. Without it the call does nothing, for 2 and 3 as well; a scene that
    // sets it has to set Skip and Failed too.
    if (!Success.alive()) return;
    switch (value) {
        case 1:
            Success->setActive(true);
            break;
        case 2:
            Skip->setActive(true);
            break;
        case 3:
            Failed->setActive(true);
            break;
        default:
            break;
    }
}

void ShowAds::onShowFinished(std::string_view placementId, ShowResult result) {
    const bool rewarded = placementId == rewardedPlacement;
    // Placement and flag must agree. A rewarded result at a component without the flag, or an
    // interstitial one at a component with it, passes both branches, so one component of each kind
    // can listen side by side.
    if (rewarded && rewardedAd) {
        switch (result) {
            case ShowResult::Finished:
                HintStages::UnlockHint();
                SetFINISH(1);
                break;
            case ShowResult::Skipped:
                SetFINISH(2);
                break;
            case ShowResult::Failed:
                SetFINISH(3);
                break;
        }
    } else if (!rewarded && !rewardedAd) {
        // The result is not looked at: a skipped or failed interstitial resumes the game just as a
        // finished one does.
        TimeManager::PausedStatic(false);
    }
}

void ShowAds::describe(TypeBuilder<ShowAds>& t) {
    t.field("gameId", &ShowAds::gameId)
        .field("rewardedAd", &ShowAds::rewardedAd)
        .field("Success", &ShowAds::Success)
        .field("Skip", &ShowAds::Skip)
        .field("Failed", &ShowAds::Failed)
        .field("testMode", &ShowAds::testMode)
        .operation("ShowAd", &ShowAds::ShowAd)
        .operation("ShowAdCounterReset", &ShowAds::ShowAdCounterReset)
        .operation("ShowAdStages", &ShowAds::ShowAdStages)
        .operation("ResetIterations", &ShowAds::ResetIterations)
        .operation("ShowRewardAd", &ShowAds::ShowRewardAd)
        .operation("SetFINISH", &ShowAds::SetFINISH)
        .validate([](const ShowAds& s) {
            constexpr std::size_t kGameIdDigits = 7;
            if (s.gameId.size() != kGameIdDigits ||
                !std::all_of(s.gameId.begin(), s.gameId.end(), [](char c) { return c >= '0' && c <= '9'; }))
                throw std::invalid_argument("gameId must be seven decimal digits");
        });
}

CREASE_COMPONENT(ShowAds, "ShowAds");

}  // namespace crease
