#pragma once

#include <string>

#include "platform/objects/ads_service.hpp"
#include "platform/objects/component.hpp"
#include "platform/objects/game_object.hpp"
#include "state/game_state.hpp"

namespace crease {

// The game's client of the ads service: it counts deaths and stages towards an interstitial
// video, asks for the rewarded video of the hint offer, and handles the results. A component
// with `rewardedAd` set takes the rewarded results; one without it resumes the game after
// interstitials.
class ShowAds : public Component, public ShowAdsState, public AdsListener {
public:
    std::string gameId = CREASE_ADS_GAME_ID;  // the game at the ads service, seven digits
    bool rewardedAd = false;
    Ref<GameObject> Success, Skip, Failed;
    // The ads service's own configuration decides test mode; the flag stays with the scene.
    bool testMode = false;

    static void describe(TypeBuilder<ShowAds>& t);
    void start() override;

    void ShowAd();
    void ShowAdCounterReset();
    void ShowAdStages();
    void ResetIterations();
    void ShowRewardAd();
    void SetFINISH(int value);

    void onShowFinished(std::string_view placementId, ShowResult result) override;
};

}  // namespace crease
