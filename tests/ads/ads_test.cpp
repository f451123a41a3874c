// The ads service, the game's client of it (deaths and stages towards an interstitial, the
// rewarded video of the hint offer) and the local cards that stand in for videos.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/show_ads.hpp"
#include "core/folding_script.hpp"
#include "core/time_manager.hpp"
#include "platform/backends/local_ads_provider.hpp"
#include "platform/objects/ads_service.hpp"
#include "platform/time/clock.hpp"
#include "state/game_state.hpp"
#include "state/save_manager.hpp"
#include "support/screen_fixture.hpp"

namespace crease::test {
namespace {

// A provider whose shows end when the test says so.
class ScriptedProvider : public AdsProvider {
public:
    std::vector<std::string> initialize(std::string_view) override { return {"video", "rewardedVideo"}; }
    // Notes the placement even when it then refuses, so `begun` counts the attempts that reached
    // the provider, not the shows that ran.
    bool begin(Runtime&, std::string_view placementId) override {
        begun.emplace_back(placementId);
        return playable;
    }
    // Hands the result out once and empties `next`, so one assignment in a test ends one show. An
    // empty result means the show is still running.
    std::optional<ShowResult> update(Runtime&) override { return std::exchange(next, std::nullopt); }

    // False makes begin() refuse, which the service reports as Failed.
    bool playable = true;
    std::optional<ShowResult> next;
    std::vector<std::string> begun;
};

// Writes down what it is told.
class Recorder : public Component, public AdsListener {
public:
    void onPlacementReady(std::string_view p) override { notes.push_back("ready " + std::string(p)); }
    void onAdsError(std::string_view) override { notes.emplace_back("error"); }
    void onShowStarted(std::string_view p) override { notes.push_back("started " + std::string(p)); }
    void onShowFinished(std::string_view p, ShowResult r) override {
        // Indexed by the value of ShowResult, so the order has to follow the enum: 0 is Failed, 1
        // Skipped, 2 Finished.
        const char* names[] = {"Failed", "Skipped", "Finished"};
        notes.push_back("finished " + std::string(p) + " " + names[static_cast<int>(r)]);
    }
    std::vector<std::string> notes;
};

// Works on the service of the fixture's runtime, with either the scripted provider, where the test
// decides when a show ends, or the local cards, which end by time or input.
class AdsFixture : public ScreenFixture {
protected:
    AdsService& ads() { return runtime->requireService<AdsService>(); }
    // The service takes ownership, so the returned reference is good only until another provider
    // is set.
    ScriptedProvider& scripted() {
        auto p = std::make_unique<ScriptedProvider>();
        ScriptedProvider& made = *p;
        ads().setProvider(std::move(p));
        return made;
    }
    void useLocalCards() { ads().setProvider(makeAdsProvider("local")); }
    ShowAds& client(bool rewarded = false) {
        GameObject& o = object(rewarded ? "Rewarded Client" : "Client");
        auto& c = o.addComponent<ShowAds>();
        c.rewardedAd = rewarded;
        return c;
    }
    // Recognises a card by its Skip label, so a scene with a label of exactly that text would
    // count as one.
    bool cardUp() {
        const std::vector<std::string> t = texts();
        return std::find(t.begin(), t.end(), "Skip") != t.end();
    }
};

// Reports are queued by the calls and delivered on a later frame, so a listener is never entered
// from inside show(). The second show is refused because the first is running, and its only report
// is the failure, with no "started" before it.
TEST_F(AdsFixture, EveryShowGetsExactlyOneFinishedReportOnALaterFrame) {
    ScriptedProvider& provider = scripted();
    auto& recorder = object("Listener").addComponent<Recorder>();
    ads().addListener(recorder, recorder);
    ads().initialize("1234567");
    ads().show("video");
    ads().show("rewardedVideo");  // while the first is on screen
    EXPECT_TRUE(recorder.notes.empty()) << "nothing is told inside the call that asked";
    EXPECT_EQ(ads().showing(), "video");
    frames(1);
    EXPECT_EQ(recorder.notes, (std::vector<std::string>{"ready video", "ready rewardedVideo", "started video",
                                                        "finished rewardedVideo Failed"}));
    recorder.notes.clear();
    provider.next = ShowResult::Skipped;
    // More frames than the report needs, so a second report for the same show would turn up in the
    // notes.
    frames(3);
    EXPECT_EQ(recorder.notes, (std::vector<std::string>{"finished video Skipped"}));
    EXPECT_TRUE(ads().showing().empty());

    recorder.notes.clear();
    // Now the provider itself refuses. The listener again hears only of the failure.
    provider.playable = false;
    ads().show("video");
    frames(2);
    EXPECT_EQ(recorder.notes, (std::vector<std::string>{"finished video Failed"}));
    // The two are the first video and the refused one; the rewarded show was turned away by the
    // service.
    EXPECT_EQ(provider.begun.size(), 2u) << "a second show while one runs never reaches the provider";
}

// Destroys a registered listener while an interstitial is running and then changes the scene. The
// end of the show must neither reach the destroyed component nor leave the clock stopped.
TEST_F(AdsFixture, ListenersOfDestroyedComponentsAreNeverCalledAndTheGameStillResumes) {
    ScriptedProvider& provider = scripted();
    GameObject& stage = object("Old Stage");
    auto& gone = stage.addComponent<Recorder>();
    ads().addListener(gone, gone);
    ads().initialize("1234567");
    // One short of the limit, so the single count below starts the video and stops the clock.
    ShowAdsState::iterations = ShowAdsState::kDeathsPerVideo - 1;
    ShowAdsState::ShowAdCounterResetStatic();
    EXPECT_EQ(Clock::timeScale(), 0);
    // `gone` must not be used after this.
    stage.destroy();
    runtime->loadSceneNow(*runtime->buildList().indexOf("Stage1-1"));  // the reload after a death
    EXPECT_EQ(Clock::timeScale(), 0) << "the interstitial holds the clock across the reload";
    provider.next = ShowResult::Finished;
    frames(2);
    EXPECT_EQ(Clock::timeScale(), 1);
    EXPECT_FALSE(TimeManager::paused);
}

// Follows the two counters through their cycles: deaths, which pause the game for their video, and
// finished stages, which do not. The counters are static, so the calls through the class and
// through `c` move the same numbers.
TEST_F(AdsFixture, DeathCounterShowsEverySeventhAndPausesStageCounterEveryThirdWithout) {
    ScriptedProvider& provider = scripted();
    ShowAds& c = client();
    frames(1);
    for (int death = 1; death <= 14; ++death) {
        ShowAds::ShowAdCounterResetStatic();
        const bool shows = death % 7 == 0;
        // Whole-number division: 0 up to death 6, 1 from 7 to 13, 2 at 14. The counter itself is
        // back at 0 on deaths 7 and 14.
        EXPECT_EQ(provider.begun.size(), static_cast<std::size_t>(death / 7)) << "death " << death;
        EXPECT_EQ(static_cast<bool>(TimeManager::paused), shows) << "death " << death;
        EXPECT_EQ(ShowAds::iterations, death % 7);
        if (shows) {
            // The video has to end before the next death is counted, since the loop expects an
            // unpaused game on deaths 8 to 13.
            provider.next = ShowResult::Finished;
            frames(2);
            EXPECT_FALSE(TimeManager::paused) << "resumed when the video ends";
            EXPECT_EQ(Clock::timeScale(), 1);
        }
    }

    provider.begun.clear();
    Log::setVerbose(true);
    // The counter stands at 0 after death 14, so five calls bring it to 5, the number expected in
    // the log line. Verbose logging is on just for these calls.
    for (int i = 0; i < 5; ++i) c.ShowAdCounterReset();
    Log::setVerbose(false);
    ASSERT_FALSE(logLines.empty());
    EXPECT_EQ(logLines.back(), "adsReset:5");
    c.ShowAd();
    EXPECT_EQ(provider.begun, (std::vector<std::string>{"video"}));
    EXPECT_FALSE(TimeManager::paused) << "ShowAd does not pause";
    provider.next = ShowResult::Finished;
    frames(2);
    // Had ShowAd() left the 5 in place, the second of these calls would reach 7 and start a video.
    // Six without one show that it went back to 0.
    for (int i = 0; i < 6; ++i) c.ShowAdCounterReset();
    EXPECT_EQ(provider.begun.size(), 1u) << "the counter started again at ShowAd";
    c.ShowAdCounterReset();
    EXPECT_EQ(provider.begun.size(), 2u);
    provider.next = ShowResult::Finished;
    frames(2);

    provider.begun.clear();
    // Stages have a counter of their own, with a video on the third call.
    c.ShowAdStages();
    c.ShowAdStages();
    EXPECT_TRUE(provider.begun.empty());
    c.ShowAdStages();
    EXPECT_EQ(provider.begun, (std::vector<std::string>{"video"}));
    EXPECT_FALSE(TimeManager::paused);
    EXPECT_EQ(ShowAds::stagesIterations, 0);

    ShowAds::BuildAd = false;
    for (int i = 0; i < 7; ++i) ShowAds::ShowAdCounterResetStatic();
    // The one entry is the stage video from above.
    EXPECT_EQ(provider.begun.size(), 1u) << "no interstitials while they are off";
}

// Calls onShowFinished() directly, with no provider involved, for pairs of a placement and a kind
// of client. A rewarded client ignores "video" and an interstitial client ignores "rewardedVideo".
// A rewarded result never resumes the game, which stays paused under the offer, while an
// interstitial resumes it even when it failed.
TEST_F(AdsFixture, ResultsReachOnlyTheComponentForTheirPlacement) {
    struct Case {
        const char* placement;
        bool rewardedAd;
        ShowResult result;
        const char* shown;  // Success, Skip, Failed or nothing
        bool unlocks;
        bool resumes;
    };
    const Case cases[] = {
        {"rewardedVideo", true, ShowResult::Finished, "Success", true, false},
        {"rewardedVideo", true, ShowResult::Skipped, "Skip", false, false},
        {"rewardedVideo", true, ShowResult::Failed, "Failed", false, false},
        {"rewardedVideo", false, ShowResult::Finished, "", false, false},
        {"video", true, ShowResult::Finished, "", false, false},
        {"video", false, ShowResult::Failed, "", false, true},
    };
    // The scene's number, 12, selects the hint slot checked below.
    runtime->setActiveScene(std::make_unique<Scene>("Stage", 12));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + (c.rewardedAd ? " rewarded" : " interstitial"));
        // Each row starts with no hint, no save file and a paused game, so an unlock, a file or a
        // resume seen afterwards is this row's doing.
        HintStagesState::StagesHint.fill(false);
        std::filesystem::remove(folder_ / "mobile.dat");
        TimeManager::PausedStatic(true);
        ShowAds& client = object("Client").addComponent<ShowAds>();
        client.rewardedAd = c.rewardedAd;
        for (const char* n : {"Success", "Skip", "Failed"}) {
            GameObject& o = object(n, &client.gameObject());
            // Off at first, so one found active later was turned on by the client. The conditional
            // below yields one of the three fields itself, not a copy, and the assignment goes
            // into that field.
            o.setActive(false);
            (std::string(n) == "Success" ? client.Success
             : std::string(n) == "Skip"  ? client.Skip
                                         : client.Failed) = o;
        }
        client.onShowFinished(c.placement, c.result);
        // A row that shows nothing needs all three to stay off.
        for (const char* n : {"Success", "Skip", "Failed"})
            EXPECT_EQ(client.gameObject().find(n)->activeSelf(), std::string(n) == c.shown) << n;
        EXPECT_EQ(HintStagesState::StagesHint[12], c.unlocks);
        // The file appears exactly in the rows that unlock, so an unlock is saved at once and the
        // other results write nothing.
        EXPECT_EQ(std::filesystem::exists(folder_ / "mobile.dat"), c.unlocks);
        EXPECT_EQ(!TimeManager::paused, c.resumes);
        // The next row makes objects of the same names, so these are removed first.
        client.gameObject().destroy();
        frames(1);
    }
    // The last row cleared the hints and unlocked none, so the flag checked below comes from this
    // call.
    ShowAds& bare = client(true);
    bare.onShowFinished("rewardedVideo", ShowResult::Finished);
    EXPECT_TRUE(HintStagesState::StagesHint[12]) << "without a Success object the hint is still unlocked";
}

// Plays the real cards over a stage, either to the end or cut short by a key, a gamepad button or
// a click, and checks the last report after each. The frame counts assume 60 frames a second.
TEST_F(AdsFixture, LocalCardsRunTheirTimeOrEndAtASkipAndTakeTheInput) {
    useLocalCards();
    struct Case {
        const char* placement;
        const char* skipWith;  // a key, "click" for the Skip button, or nullptr: watched to the end
        ShowResult result;
    };
    const Case cases[] = {
        {"video", nullptr, ShowResult::Finished},         {"rewardedVideo", nullptr, ShowResult::Finished},
        {"rewardedVideo", "escape", ShowResult::Skipped}, {"video", "gamepad b", ShowResult::Skipped},
        {"video", "return", ShowResult::Skipped},         {"rewardedVideo", "click", ShowResult::Skipped},
    };
    load("Stage1-1");
    auto& recorder = object("Listener").addComponent<Recorder>();
    ads().addListener(recorder, recorder);
    ads().initialize("1234567");
    for (const Case& c : cases) {
        const std::string placement = c.placement;
        SCOPED_TRACE(placement + " " + (c.skipWith ? c.skipWith : "watched"));
        recorder.notes.clear();
        ads().show(placement);
        frames(2);
        ASSERT_TRUE(cardUp());
        const std::vector<std::string> t = texts();
        EXPECT_EQ(std::count(t.begin(), t.end(), "Watch to the end to unlock this stage's hint."),
                  placement == "rewardedVideo" ? 1 : 0);
        const float seconds =
            placement == "video" ? LocalAdsProvider::kVideoSeconds : LocalAdsProvider::kRewardedSeconds;
        if (c.skipWith != nullptr) {
            // Half a second in, so the card cannot have ended by time.
            frames(30);
            const std::string with = c.skipWith;
            const Vec2 skip = label("Skip").centre();
            // The function runs later, with the input of a coming frame, so it holds copies of the
            // key name and the button's position. Left is pressed along with the skip to show that
            // the card keeps it from the game behind.
            input->then([with, skip](Input& in) {
                if (with == "click") {
                    in.movePointer(skip);
                    in.pressPointer();
                } else {
                    in.pressKey(with);
                    in.releaseKey(with);
                }
                in.pressButton("Left");
            });
            frames(1);
            // Lets go of what was pressed, so the next row does not start with a button held down.
            input->then([](Input& in) {
                in.releasePointer();
                in.releaseButton("Left");
            });
            EXPECT_FALSE(FoldingScript::isFolding) << "the press behind the card folded nothing";
        } else {
            // Two frames in, the countdown still shows the full number of seconds.
            EXPECT_NE(std::find(t.begin(), t.end(), std::to_string(static_cast<int>(seconds))), t.end())
                << "the countdown";
            // With the two frames above, this stops two frames before the end, and the three below
            // go one past it: for a five-second card, frame 298 still shows it and frame 301 must
            // not.
            frames(static_cast<int>(60 * seconds) - 4);
            EXPECT_TRUE(cardUp()) << "not before its time";
        }
        frames(3);
        EXPECT_FALSE(cardUp());
        const char* names[] = {"Failed", "Skipped", "Finished"};
        ASSERT_FALSE(recorder.notes.empty());
        EXPECT_EQ(recorder.notes.back(), "finished " + placement + " " + names[static_cast<int>(c.result)]);
    }
    EXPECT_EQ(Log::errorCount(), 0) << (logLines.empty() ? "" : logLines.back());
}

// "none" is a valid provider that offers no placements, whereas an unknown name throws when the
// provider is made, before any show.
TEST(AdsProviders, NoneFailsEveryShowAndUnknownNamesAreRefused) {
    auto none = makeAdsProvider("none");
    EXPECT_TRUE(none->initialize("1234567").empty());
    EXPECT_THROW(makeAdsProvider("web"), std::invalid_argument);
}

}  // namespace
}  // namespace crease::test
