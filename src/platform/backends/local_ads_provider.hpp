#pragma once

#include <memory>
#include <string>

#include "platform/objects/ads_service.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/ui/button.hpp"

namespace crease {

// The desktop's ads: no network and nothing from outside. A show is a full-screen card of the
// game's own, drawn on paper (templates/ad_card.json): a folding tip on a page of art, with a
// countdown. "video" lasts kVideoSeconds, "rewardedVideo" kRewardedSeconds. The player may skip
// it at any time (the Skip button, Escape, Enter, Space, or the gamepad's A or B button);
// a card that runs out has finished. While it is up it takes every press, so nothing behind
// it folds, aims or clicks. It counts real time, so it runs while the game clock stands still.
class LocalAdsProvider : public AdsProvider {
public:
    static constexpr float kVideoSeconds = 4;
    static constexpr float kRewardedSeconds = 10;
    static constexpr const char* kCardTemplate = "templates/ad_card.json";

    std::vector<std::string> initialize(std::string_view gameId) override;
    bool begin(Runtime& runtime, std::string_view placementId) override;
    std::optional<ShowResult> update(Runtime& runtime) override;

private:
    bool skipPressed(Runtime& runtime) const;
    void close();

    Ref<GameObject> card_;
    Ref<Button> skip_;
    Ref<GameObject> countdown_;
    float seconds_ = 0, elapsed_ = 0;
    int shownCount_ = -1;  // seconds last written into the countdown
    int cardsShown_ = 0;   // picks the tip, in turn
};

// The ads provider chosen by name: "local" plays the cards, "none" has no videos at all (every
// show fails at once). Throws std::invalid_argument for any other name.
std::unique_ptr<AdsProvider> makeAdsProvider(std::string_view name);

}  // namespace crease
