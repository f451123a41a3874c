/*
 * Checks the game state held in static fields: its values at first start, the bounds of its fixed
 * tables and the rules of the swipe event. The fields are shared by the whole process, so a test
 * that needs known values calls ProcessState::resetAll first. expectFirstStart lists the first
 * values and runs after each of two resets, the second one following changes to many of the
 * fields.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/hint_stages.hpp"
#include "ads/privacy_policies.hpp"
#include "ads/show_ads.hpp"
#include "core/black_fade.hpp"
#include "core/camera_shake.hpp"
#include "core/folding_script.hpp"
#include "core/goal_script.hpp"
#include "core/star_system.hpp"
#include "core/swipe_detector.hpp"
#include "core/time_manager.hpp"
#include "effects/random_rotation_per_seconds.hpp"
#include "mechanisms/slime_launch.hpp"
#include "platform/time/clock.hpp"
#include "platform/base/errors.hpp"
#include "platform/base/process_state.hpp"
#include "progress/first_look_story.hpp"
#include "progress/unlocker_stage.hpp"
#include "settings/flag_color.hpp"
#include "settings/language_selector.hpp"
#include "settings/resolution_manager.hpp"
#include "settings/sound_manager.hpp"
#include "story/story_input_locker.hpp"
#include "story/vn_text_reader.hpp"

namespace crease {
namespace {

// True for an empty array too, so the table lengths are checked on their own in
// TablesHaveTheirFixedLengths.
template <class A, class T>
bool all(const A& array, T value) {
    return std::all_of(array.begin(), array.end(), [&](const auto& v) { return v == value; });
}

// Uses EXPECT throughout, so one run reports each field that is off and not just the first.
void expectFirstStart() {
    EXPECT_TRUE(FoldingScript::CanUpdate);
    EXPECT_FALSE(FoldingScript::isFolding);
    EXPECT_FALSE(GoalScript::cleared);
    EXPECT_TRUE(all(StarSystem::StagesStars, 0));
    EXPECT_EQ(StarSystem::TotalStars, 0);
    EXPECT_EQ(StarSystem::starPicked, 0);
    EXPECT_FALSE(TimeManager::paused);
    EXPECT_EQ(SlimeLaunch::slimeTime, 0);
    EXPECT_FALSE(CameraShake::cam.alive());
    EXPECT_FALSE(BlackFade::animBlock.tryGet());
    // The one handler is the do-nothing handler the event has from the start.
    EXPECT_EQ(SwipeDetector::OnSwipe.size(), 1u);
    EXPECT_TRUE(all(UnlockerStage::isWatched, false));
    EXPECT_TRUE(all(FirstLookStory::isWatched, false));
    EXPECT_TRUE(all(HintStages::StagesHint, false));
    EXPECT_FALSE(PrivacyPolicies::Privacy);
    EXPECT_TRUE(ShowAds::BuildAd);
    EXPECT_EQ(ShowAds::iterations, 0);
    EXPECT_EQ(ShowAds::stagesIterations, 0);
    EXPECT_EQ(ResolutionManager::quality, 1);
    EXPECT_EQ(ResolutionManager::res, ScreenResolution{});
    EXPECT_FALSE(ResolutionManager::checkedRes);
    EXPECT_EQ(FlagColor::Color, 0);
    EXPECT_TRUE(SoundManager::SFX);
    EXPECT_TRUE(SoundManager::BGM);
    EXPECT_EQ(LanguageSelector::Language, "en");
    EXPECT_FALSE(LanguageSelector::changer.alive());
    EXPECT_FALSE(StoryInputLocker::swipeLock);
    EXPECT_FALSE(StoryInputLocker::storyTextLock);
    EXPECT_EQ(VNStory::VNTextReader::_pointer, 0);
    EXPECT_FLOAT_EQ(RandomRotationPerSeconds::delay, 0.5f);
    EXPECT_FLOAT_EQ(Clock::timeScale(), 1);
}

TEST(GlobalState, TablesHaveTheirFixedLengths) {
    // The length is part of the array's type, so a changed length already fails at compile time.
    // The checks below cover the index at run time: 20 entries take 0 to 19, and both -1 and the
    // length itself throw.
    static_assert(decltype(StarSystem::StagesStars)::length == 512);
    static_assert(decltype(HintStages::StagesHint)::length == 512);
    static_assert(decltype(UnlockerStage::isWatched)::length == 20);
    static_assert(decltype(FirstLookStory::isWatched)::length == 20);
    EXPECT_THROW(StarSystem::StagesStars[512], IndexOutOfRange);
    EXPECT_THROW(HintStages::StagesHint[-1], IndexOutOfRange);
    EXPECT_THROW(UnlockerStage::isWatched[20], IndexOutOfRange);
    EXPECT_NO_THROW(FirstLookStory::isWatched[19]);
}

TEST(GlobalState, ResetGivesTheFirstStartValues) {
    // Makes the test independent of what earlier tests in the same process left behind.
    ProcessState::resetAll();
    expectFirstStart();

    FoldingScript::CanUpdate = false;
    GoalScript::cleared = true;
    StarSystem::StagesStars[7] = 3;
    StarSystem::TotalStars = 3;
    HintStages::StagesHint[4] = true;
    UnlockerStage::isWatched[2] = true;
    LanguageSelector::Language = "es";
    ResolutionManager::quality = 2;
    ShowAds::iterations = 6;
    Clock::setTimeScale(0);
    VNStory::VNTextReader::_pointer = 12;
    // After this the event must be back at one handler, so the reset has to restore the handler
    // list as well as plain values.
    SwipeDetector::OnSwipe.clear();

    ProcessState::resetAll();
    expectFirstStart();
}

// Keeps the directions in the order they arrive. A subscription refers to this very object, so it
// must stay in place while subscribed.
struct Listener {
    std::vector<SwipeDirection> heard;
    void onSwipe(SwipeData d) { heard.push_back(d.Direction); }
};

TEST(GlobalState, SwipeEventCallsHandlersInOrderUntilTheirSubscriptionEnds) {
    ProcessState::resetAll();
    Listener a, b, c;
    auto first = SwipeDetector::OnSwipe.subscribe<&Listener::onSwipe>(a);
    auto second = SwipeDetector::OnSwipe.subscribe<&Listener::onSwipe>(b);
    {
        // The end of the block destroys third and so takes c off the event, while first is ended
        // by reset below. Up therefore reaches a, b and c, but Right reaches b alone.
        auto third = SwipeDetector::OnSwipe.subscribe<&Listener::onSwipe>(c);
        SwipeDetector::OnSwipe.raise({{0, 0}, {0, 100}, SwipeDirection::Up});
    }
    first.reset();
    SwipeDetector::OnSwipe.raise({{0, 0}, {100, 0}, SwipeDirection::Right});
    EXPECT_EQ(a.heard, (std::vector{SwipeDirection::Up}));
    EXPECT_EQ(b.heard, (std::vector{SwipeDirection::Up, SwipeDirection::Right}));
    EXPECT_EQ(c.heard, (std::vector{SwipeDirection::Up}));
    EXPECT_EQ(SwipeDetector::OnSwipe.size(), 2u);  // b and the do-nothing handler
    EXPECT_EQ(static_cast<int>(SwipeDirection::Right), 3);
    // Drops the handler of b although second is still alive, so second then ends after its handler
    // has gone.
    ProcessState::resetAll();
    EXPECT_EQ(SwipeDetector::OnSwipe.size(), 1u);
}

// A subscription moved elsewhere keeps its handler; one that outlives its event ends quietly.
TEST(GlobalState, SubscriptionsMoveAndMayOutliveTheirEvent) {
    Listener a;
    // Declared outside the block so that it outlives the event it is attached to.
    Event<SwipeData>::Subscription kept;
    {
        Event<SwipeData> local;
        auto s = local.subscribe<&Listener::onSwipe>(a);
        kept = std::move(s);
        // Raised after the move, so a hears Down only if the handler went along with the
        // subscription and did not end with s.
        local.raise({{0, 0}, {0, 100}, SwipeDirection::Down});
        EXPECT_TRUE(kept.active());
    }
    EXPECT_FALSE(kept.active());
    // The event no longer exists here, so reset must do nothing and must not reach for it.
    kept.reset();
    EXPECT_EQ(a.heard, (std::vector{SwipeDirection::Down}));
}

}  // namespace
}  // namespace crease
