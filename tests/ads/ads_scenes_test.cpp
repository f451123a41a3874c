// The ads and the consent as a player meets them in the shipped scenes: deaths and Next buttons
// that bring the interstitial card, the hint offer's rewarded card, the consent dialog of the
// title screen, and the same from the command line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/hint_stages.hpp"
#include "core/spike.hpp"
#include "core/time_manager.hpp"
#include "platform/backends/local_ads_provider.hpp"
#include "platform/objects/ads_service.hpp"
#include "platform/physics/collider.hpp"
#include "platform/text/label.hpp"
#include "platform/text/text.hpp"
#include "platform/ui/button.hpp"
#include "state/game_state.hpp"
#include "state/save_manager.hpp"
#include "support/label_fit.hpp"
#include "support/game_process.hpp"
#include "support/screen_fixture.hpp"

namespace crease::test {
namespace {

namespace fs = std::filesystem;

// Sets the local card provider before each test and adds helpers that reach objects by their scene
// path, so a renamed object in a scene breaks these tests.
class AdScenes : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        runtime->requireService<AdsService>().setProvider(makeAdsProvider("local"));
    }
    GameObject* find(const std::string& path) { return runtime->activeScene().find(path); }
    // The fatal check leaves only this helper: with a missing button the test is marked failed,
    // but its body runs on.
    void press(const std::string& path) {
        ASSERT_NE(find(path), nullptr) << path;
        find(path)->requireComponent<Button>().click();
        frames(2);
    }
    const std::string& showing() { return runtime->requireService<AdsService>().showing(); }
    // Matches a whole label, not a part of one.
    bool shows(const std::string& text) {
        const std::vector<std::string> t = texts();
        return std::find(t.begin(), t.end(), text) != t.end();
    }
    // Kills the slime by calling the fall zone's trigger handler with the slime's collider, so no
    // fall has to be simulated.
    void die() {
        frames(2);  // the reloaded stage has started
        Ref<GameObject> slime = find("/Slime");
        find("/Stage/Fall Zone")
            ->requireComponent<Spike>()
            .onTriggerEnter(slime->requireComponent<Collider>());
    }
};

// Counts deaths across reloads of the same stage: six pass without a card, the seventh brings one.
TEST_F(AdScenes, SeventhDeathBringsTheCardWithTheGamePausedAndTheStageGoesOnAfterIt) {
    load("Stage1-1");
    for (int death = 1; death <= 6; ++death) {
        // The Ref is taken before the death and goes dead when the reload destroys the old slime,
        // which is how the test sees that the stage was loaded again.
        Ref<GameObject> slime = find("/Slime");
        die();
        ASSERT_TRUE(within(200, [&] { return !slime.alive(); })) << "death " << death << " reloads";
        EXPECT_TRUE(showing().empty()) << "death " << death;
    }
    Ref<GameObject> slime = find("/Slime");
    die();
    ASSERT_TRUE(within(30, [&] { return !showing().empty(); }));
    EXPECT_EQ(showing(), "video");
    frames(60);
    EXPECT_TRUE(shows("A folding tip"));
    EXPECT_EQ(Clock::timeScale(), 0);
    // The card has to end by itself while the time scale is 0, so its countdown cannot run on the
    // scaled game time.
    ASSERT_TRUE(within(60 * 6, [&] { return showing().empty(); }));
    EXPECT_EQ(Clock::timeScale(), 1) << "resumed after the card";
    ASSERT_TRUE(within(120, [&] { return !slime.alive(); })) << "the stage starts again";
    EXPECT_EQ(scene(), "Stage1-1");
    EXPECT_EQ(Log::errorCount(), 0) << (logLines.empty() ? "" : logLines.back());
}

TEST_F(AdScenes, ThirdNextBringsTheCardWithoutAPause) {
    for (const char* stage : {"Stage1-1", "Stage1-2", "Stage1-3"}) {
        load(stage);
        // Turns the result card on by hand instead of solving the stage, since only its Next
        // button matters here.
        find("/Sheet/Goal/Result")->setActive(true);
        frames(30);
        press("/Sheet/Goal/Result/Card/Next");
        frames(2);
    }
    // The third Next has already changed the scene, so the card runs over Stage1-4 while that
    // stage's clock keeps going.
    EXPECT_EQ(scene(), "Stage1-4");
    EXPECT_EQ(showing(), "video");
    EXPECT_FALSE(TimeManager::paused);
    EXPECT_EQ(Clock::timeScale(), 1);
    ASSERT_TRUE(within(60 * 5, [&] { return showing().empty(); }));
    EXPECT_EQ(Log::errorCount(), 0) << (logLines.empty() ? "" : logLines.back());
}

// Goes through the offer twice in one stage. The skipped card must leave neither a flag in memory
// nor a save file, so that the unlock checked after the second one can only come from watching it.
TEST_F(AdScenes, TheRewardedCardUnlocksTheHintOnlyWhenWatchedToTheEnd) {
    load("Stage1-3");
    press("/Stage/HUD/Hint");
    click("Watch");
    EXPECT_EQ(showing(), "rewardedVideo");
    key("escape");
    EXPECT_TRUE(shows("Skipped: the hint stays locked."));
    // Slot 3 is the one for Stage1-3.
    EXPECT_FALSE(HintStages::StagesHint[3]);
    EXPECT_FALSE(fs::exists(folder_ / "mobile.dat"));
    click("Back");
    EXPECT_FALSE(find("/Stage/HUD/Hint Offer")->activeSelf());
    EXPECT_FALSE(TimeManager::paused);

    press("/Stage/HUD/Hint");
    click("Watch");
    // 660 frames are eleven seconds at 60 frames a second, an upper bound for the rewarded card.
    ASSERT_TRUE(within(60 * 11, [&] { return showing().empty(); }));
    frames(2);
    EXPECT_TRUE(shows("Hint unlocked!"));
    EXPECT_TRUE(TimeManager::paused) << "still paused under the offer";
    click("Show hint");
    EXPECT_TRUE(find("/Hint/Hint Row")->activeSelf());
    EXPECT_FALSE(TimeManager::paused);

    // With the flags cleared in memory, a true after the load can only have come from the file.
    HintStages::StagesHint.fill(false);  // a restart
    ASSERT_TRUE(SaveManager::LoadMobileData());
    EXPECT_TRUE(HintStages::StagesHint[3]);
    EXPECT_EQ(Log::errorCount(), 0) << (logLines.empty() ? "" : logLines.back());
}

// The menu holds one of two buttons, Continue Consent before the consent and Continue after it,
// and the other one is absent, not merely hidden. "Not now" stores no consent, so the same button
// has to ask again.
TEST_F(AdScenes, TheTitleScreenAsksForConsentOnceAndThenPlaysStraightOn) {
    load("MainMenu");
    EXPECT_EQ(find("/Menu/Continue"), nullptr);
    press("/Menu/Continue Consent");
    EXPECT_TRUE(shows("Your data"));
    click("Not now");
    EXPECT_FALSE(shows("Your data"));
    EXPECT_EQ(scene(), "MainMenu");
    press("/Menu/Continue Consent");
    click("Accept and play");
    EXPECT_EQ(scene(), "Stage1-1");
    EXPECT_TRUE(fs::exists(folder_ / "mobile.dat"));

    PrivacyPoliciesState::Privacy = false;  // a restart reads it back from the file
    load("MainMenu");
    EXPECT_EQ(find("/Menu/Continue Consent"), nullptr);
    press("/Menu/Continue");
    EXPECT_EQ(scene(), "Stage1-1");
}

// The file name and the folder are the same in both languages, while the sentence about data
// staying on the machine is looked up by language.
TEST_F(AdScenes, TheConsentDialogSaysWhatIsStoredInBothLanguages) {
    for (const char* language : {"en", "es"}) {
        // The menu's language selector reads the language from the configuration file.
        LanguageSelectorState::Language = language;
        SaveManager::SaveConfig();
        load("MainMenu");
        press("/Menu/Continue Consent");
        const GameObject* body = find("/Consent/Card/Body");
        ASSERT_NE(body, nullptr);
        const std::string text = body->requireComponent<Text>().text();
        for (const char* named : {"analytics.jsonl", "~/.local/share/Crease"})
            EXPECT_NE(text.find(named), std::string::npos) << language << ": " << named;
        // The std::string makes this a comparison of contents; == on two character pointers would
        // compare addresses.
        EXPECT_NE(
            text.find(std::string(language) == "en" ? "No data leaves this machine" : "Ningún dato sale"),
            std::string::npos)
            << language;
    }
}

// Builds seven views in two languages, fourteen screens, and measures the labels on each of them.
TEST_F(AdScenes, OffersCardsAndConsentFitTheirBoxesInBothLanguages) {
    // Opens the offer and, given a name, turns on that result under its card by hand, so the texts
    // for success, skip and failure can be measured without playing a card. A null name leaves the
    // offer as it opens.
    auto offer = [&](const char* result) {
        load("Stage1-1");
        press("/Stage/HUD/Hint");
        if (result != nullptr) find(std::string("/Stage/HUD/Hint Offer/Card/") + result)->setActive(true);
        frames(1);
    };
    // Asks the service for the card directly, so no deaths or stages have to be counted first.
    auto card = [&](const char* placement) {
        load("Stage1-1");
        runtime->requireService<AdsService>().initialize("1234567");
        runtime->requireService<AdsService>().show(placement);
        frames(2);
    };
    const std::pair<const char*, std::function<void()>> views[] = {
        {"hint offer", [&] { offer(nullptr); }},
        {"hint unlocked", [&] { offer("Success"); }},
        {"card skipped", [&] { offer("Skipped"); }},
        {"card failed", [&] { offer("Failed"); }},
        {"interstitial card", [&] { card("video"); }},
        {"rewarded card", [&] { card("rewardedVideo"); }},
        {"consent dialog",
         [&] {
             load("MainMenu");
             press("/Menu/Continue Consent");
         }},
    };
    for (const char* language : {"en", "es"})
        for (const auto& [name, show] : views) {
            LanguageSelectorState::Language = language;
            show();
            // ADD_FAILURE does not stop the test, so one run lists the overflowing labels of all
            // the views.
            for (const std::string& o : overflowingLabels())
                ADD_FAILURE() << language << ", " << name << ": " << o;
            // A card still on screen would make the service refuse the next one.
            frames(60 * 11);  // any card ends
        }
}

// The game run from the command line with an input script, as a player's machine runs it.
class AdRuns : public ::testing::Test {
protected:
    // The folder is named after the test, so two tests do not share one. Removing it first clears
    // what an interrupted run, which never reached TearDown(), may have left.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("crease-ads-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Taps the stage's hint button, then Watch, then presses `key` at `keyFrame` (none: 0).
    nlohmann::json run(const std::string& ads, int frames, const std::string& key = "", int keyFrame = 0,
                       bool labels = false) {
        // Window pixels, y up: the hint button under the pause button, and Watch on the offer.
        nlohmann::json events = {{{"frame", 30}, {"tap", {1210, 545}}}, {{"frame", 60}, {"tap", {500, 250}}}};
        // Without a key the script is just the two taps, at frames 30 and 60.
        if (!key.empty()) events.push_back({{"frame", keyFrame}, {"keys", {key}}});
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game opens it.
        std::ofstream(dir_ / "input.json") << nlohmann::json{{"events", events}}.dump();
        std::vector<std::string> args = {"--headless",
                                         "--scene",
                                         "Stage1-3",
                                         "--input",
                                         (dir_ / "input.json").string(),
                                         "--data-dir",
                                         (dir_ / "data").string(),
                                         "--frames",
                                         std::to_string(frames)};
        // With an empty name the option is left out and the game uses its own default.
        if (!ads.empty()) args.insert(args.end(), {"--ads", ads});
        if (labels) args.push_back("--labels");
        const GameRun r = runGame(args, 120);
        // A fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.result;
    }
    // Reads the game's save in the test's own process. The flags are cleared first, so an earlier
    // call's result cannot pass for this one's.
    bool unlockedOnDisk() {
        HintStagesState::StagesHint.fill(false);
        setDataFolder((dir_ / "data").string());
        SaveManager::LoadMobileData();
        setDataFolder("");
        return HintStagesState::StagesHint[3];
    }
    fs::path dir_;
};

// The runs share one data folder, so their order matters: the skipped run has to come before the
// watched one, whose unlocked hint stays on disk.
TEST_F(AdRuns, ScriptsWatchSkipOrGoWithoutCards) {
    // Watch is tapped at frame 60, so at frame 200 the card has been up for about 140 frames and
    // is still running.
    nlohmann::json r = run("", 200);
    EXPECT_EQ(r["adShowing"], "rewardedVideo");
    EXPECT_EQ(r["paused"], true);

    r = run("local", 200, "escape", 150);
    EXPECT_TRUE(r["adShowing"].is_null());
    EXPECT_FALSE(unlockedOnDisk()) << "skipped: nothing unlocked";

    // Leaves 660 frames after the tap on Watch, enough for the card to reach its end.
    r = run("local", 720);
    EXPECT_TRUE(r["adShowing"].is_null());
    EXPECT_TRUE(unlockedOnDisk()) << "watched to the end";

    // Drops the hint saved by the watched run, so the last run starts with it locked.
    fs::remove_all(dir_ / "data");
    // Thirty frames after the tap are enough, as there is no card to wait for and the failure
    // shows at once.
    r = run("none", 90, "", 0, true);
    EXPECT_TRUE(r["adShowing"].is_null());
    std::vector<std::string> texts;
    for (const auto& l : r["labels"]) texts.push_back(l["text"]);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "The card could not be shown, so the hint stays locked."),
              texts.end());
    EXPECT_EQ(r["errors"], 0);

    EXPECT_EQ(runGame({"--headless", "--ads", "web"}, 30).exitCode, 2);
}

}  // namespace
}  // namespace crease::test
