/*
 * Shows a card with a countdown in place of an ad and reports how the show ended. begin() builds
 * the card from a template, update() counts real time until it can return a result, and close()
 * takes the card away after a failed start, a skip or a full run. A second provider shows nothing,
 * and makeAdsProvider() picks between the two by name.
 */
#include "platform/backends/local_ads_provider.hpp"

#include <cmath>
#include <stdexcept>

#include "platform/base/log.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/text/text.hpp"
#include "platform/ui/ui_input.hpp"

namespace crease {

namespace {

// No videos: a player without ads still gets the game resumed after every show.
class NoAdsProvider : public AdsProvider {
public:
    std::vector<std::string> initialize(std::string_view) override { return {}; }
    bool begin(Runtime&, std::string_view) override { return false; }
    std::optional<ShowResult> update(Runtime&) override { return ShowResult::Failed; }
};

GameObject& part(const GameObject& card, std::string_view path) {
    if (GameObject* found = card.find(path)) return *found;
    throw std::runtime_error("the card has no '" + std::string(path) + "'");
}

}  // namespace

std::unique_ptr<AdsProvider> makeAdsProvider(std::string_view name) {
    if (name == "local") return std::make_unique<LocalAdsProvider>();
    if (name == "none") return std::make_unique<NoAdsProvider>();
    throw std::invalid_argument("unknown ads provider '" + std::string(name) + "' (local or none)");
}

std::vector<std::string> LocalAdsProvider::initialize(std::string_view) { return {"video", "rewardedVideo"}; }

bool LocalAdsProvider::begin(Runtime& runtime, std::string_view placementId) {
    const bool rewarded = placementId == "rewardedVideo";
    if (!rewarded && placementId != "video") return false;
    try {
        GameObject& card = runtime.instantiate(runtime.content().loadTemplate(kCardTemplate));
        card.keepAcrossLoads();
        // Stored before the parts are looked up, so that close() in the handler can remove a card
        // that turns out incomplete.
        card_ = card;
        const auto tips = part(card, "Page/Tips").children();
        if (tips.empty()) throw std::runtime_error("the card has no tips");
        // Tips take turns: with three tips, a counter of 4 shows tip 1.
        const std::size_t tip = static_cast<std::size_t>(cardsShown_++) % tips.size();
        for (std::size_t i = 0; i < tips.size(); ++i) tips[i]->setActive(i == tip);
        part(card, "Page/Reward").setActive(rewarded);
        skip_ = part(card, "Skip").requireComponent<Button>();
        countdown_ = part(card, "Page/Countdown");
        // Checked here so that a card without the text fails in begin() and not halfway through
        // update().
        countdown_->requireComponent<Text>();
    } catch (const std::exception& e) {
        Log::error(std::string("ads: the card cannot be shown: ") + e.what());
        close();
        return false;
    }
    seconds_ = rewarded ? kRewardedSeconds : kVideoSeconds;
    elapsed_ = 0;
    // No countdown value equals -1, so the first update() that goes on counting writes the text.
    shownCount_ = -1;
    return true;
}

bool LocalAdsProvider::skipPressed(Runtime& runtime) const {
    const Input& in = runtime.input();
    for (const char* key : {"escape", "return", "space", "gamepad a", "gamepad b"})
        if (in.keyPressed(key)) return true;
    if (!in.pointerPressed()) return false;
    UiInput* ui = Runtime::find<UiInput>();
    // A dead button would give null, which could match a press on no button, hence the alive()
    // test.
    return ui != nullptr && skip_.alive() && ui->buttonAt(runtime, in.pointerPosition()) == skip_.tryGet();
}

std::optional<ShowResult> LocalAdsProvider::update(Runtime& runtime) {
    if (!card_.alive()) return ShowResult::Failed;
    elapsed_ += runtime.clock().unscaledDeltaTime();
    // Skip is read before consumeAll() uses up the input; the other order would lose the press.
    const bool skipped = skipPressed(runtime);
    runtime.input().consumeAll();
    if (skipped || elapsed_ >= seconds_) {
        close();
        // A skip in the very frame the time runs out still counts as skipped.
        return skipped ? ShowResult::Skipped : ShowResult::Finished;
    }
    // Rounded up: 4.2 s left shows 5, and the last second shows 1 and not 0.
    const int left = static_cast<int>(std::ceil(seconds_ - elapsed_));
    if (left != shownCount_) {
        shownCount_ = left;
        countdown_->requireComponent<Text>().setText(std::to_string(left));
    }
    return std::nullopt;
}

void LocalAdsProvider::close() {
    if (GameObject* card = card_.tryGet()) {
        // Gone from this frame's picture already; destruction waits for the frame's end.
        card->setActive(false);
        card->destroy();
    }
    card_.reset();
    skip_.reset();
    countdown_.reset();
}

}  // namespace crease
