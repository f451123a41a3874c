/*
 * Plays the "Goal" stage by giving the slime a sideways speed and stepping frames until it meets
 * stars, the goal or the spike. Tests first destroy the objects the slime should not meet, and
 * call a component's trigger or button method directly where rolling there would not do. After a
 * clear, the picked stars, the stage's best, the HUD marks and the result card have to agree. A
 * death shows as FoldingScript::CanUpdate turning false, and a reload of the stage sets it true
 * again.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/black_fade.hpp"
#include "core/camera_shake.hpp"
#include "core/folding_script.hpp"
#include "core/goal_script.hpp"
#include "core/slime_player_behaviour.hpp"
#include "core/spike.hpp"
#include "platform/physics/collider.hpp"
#include "core/star_system.hpp"
#include "platform/time/clock.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/objects/transform.hpp"
#include "stage_fixture.hpp"

namespace crease::test {
namespace {

// A flat floor: the slime at the left, three stars, the goal, a fourth star past it, then a
// spike; the HUD's star marks over it.
class Goal : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        load("Goal");
        frames(1);
        body = &find("/Slime").requireComponent<Rigidbody2D>();
    }
    void roll(float speed) { body->setVelocity({speed, 0}); }
    // How many of the marks under `path` show their star.
    int marksShown(const std::string& path) {
        // Reads each star's own active flag, so a star counts even if a parent is hidden. The HUD
        // and the result card use the same mark names, so one helper serves both.
        int n = 0;
        for (const char* mark : {"/Mark 0/Star", "/Mark 1/Star", "/Mark 2/Star"})
            n += find((path + mark).c_str()).activeSelf() ? 1 : 0;
        return n;
    }
    // Finds only the sounds that exist at this moment as scene roots, so a caller who wants every
    // star's pitch has to ask each frame.
    std::vector<float> starSoundPitches() {
        std::vector<float> pitches;
        for (const auto& r : runtime->activeScene().roots())
            if (r->name() == "Star Sound") pitches.push_back(r->requireComponent<AudioSource>().pitch);
        return pitches;
    }

    // Belongs to the scene SetUp loaded. A reload destroys the slime, so fetch the body again
    // before using it after one.
    Rigidbody2D* body = nullptr;
};

TEST_F(Goal, StarsThenVictoryRecordTheBestAndShowTheResultAfterASecond) {
    const int stage = runtime->activeSceneIndex();
    // A best of 1 is already held, so the 3 stars picked here count as an improvement and get
    // saved.
    StarSystem::StagesStars[stage] = 1;
    roll(4);
    std::vector<float> pitches;  // each star's sound, as it appears
    std::vector<int> hud;        // the HUD's marks, whenever the count changed
    // The condition also takes samples while the slime rolls. Pitches are told apart by value,
    // which works because each star sounds higher than the one before; the HUD count is stored
    // only when it changes.
    ASSERT_TRUE(within(300, [&] {
        for (float p : starSoundPitches())
            if (std::find(pitches.begin(), pitches.end(), p) == pitches.end()) pitches.push_back(p);
        const int shown = marksShown("/HUD Stars/Stars");
        if (hud.empty() || hud.back() != shown) hud.push_back(shown);
        return GoalScript::cleared;
    }));
    // Starting from 0 and rising one at a time shows that the marks light up during the roll and
    // not all at once at the goal.
    EXPECT_THAT(hud, ::testing::ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(StarSystem::starPicked, 3);
    // The nth star plays at 1 + 0.2 * n, so the third gives 1.6.
    EXPECT_THAT(pitches, ::testing::ElementsAre(::testing::FloatEq(1.2f), ::testing::FloatEq(1.4f),
                                                ::testing::FloatEq(1.6f)));
    EXPECT_EQ(StarSystem::StagesStars[stage], 3);
    EXPECT_TRUE(fileExists("/starsData.dat"));
    EXPECT_TRUE(find("/Sheet/Goal/Confetti").activeSelf());
    GameObject& result = find("/Sheet/Goal/Result");
    // Together the two waits bound the delay: still hidden 50 frames after the clear, shown by
    // frame 65.
    frames(50);
    EXPECT_FALSE(result.activeSelf());
    frames(15);
    EXPECT_TRUE(result.activeSelf());
    frames(60);  // the result card shows one mark per star
    EXPECT_EQ(marksShown("/Sheet/Goal/Result/Card"), 3);
}

TEST_F(Goal, AStarReachedAfterTheVictoryStaysAndEveryCountAgrees) {
    // Leaves two stars before the goal, so a count of 3 could only come from Star 4 behind it.
    find("/Sheet/Star 3").destroy();
    roll(4);
    ASSERT_TRUE(within(300, [] { return GoalScript::cleared; }));
    ASSERT_TRUE(within(200, [&] { return body->position().x > 3; }));  // rolled through Star 4
    EXPECT_EQ(StarSystem::starPicked, 2);
    EXPECT_NO_THROW(find("/Sheet/Star 4"));
    EXPECT_EQ(StarSystem::StagesStars[runtime->activeSceneIndex()], 2);
    EXPECT_EQ(marksShown("/HUD Stars/Stars"), 2);
    ASSERT_TRUE(within(120, [&] { return find("/Sheet/Goal/Result").activeSelf(); }));
    frames(60);
    EXPECT_EQ(marksShown("/Sheet/Goal/Result/Card"), 2);
    std::ifstream log(folder_ / "analytics.jsonl");
    std::string line;
    // One clear writes one line: the first read must succeed with 2 stars and the second must find
    // nothing.
    ASSERT_TRUE(std::getline(log, line));
    EXPECT_EQ(nlohmann::json::parse(line)["stars"], 2) << line;
    EXPECT_FALSE(std::getline(log, line)) << line;
}

TEST_F(Goal, NoImprovementWritesNothingAndASecondTouchIsNoSecondVictory) {
    find("/Sheet/Star 1").destroy();
    find("/Sheet/Star 2").destroy();
    find("/Sheet/Star 3").destroy();
    StarSystem::StagesStars[runtime->activeSceneIndex()] = 0;
    roll(4);
    ASSERT_TRUE(within(300, [] { return GoalScript::cleared; }));
    EXPECT_FALSE(fileExists("/starsData.dat"));  // 0 stars do not beat 0
    auto& goal = find("/Sheet/Goal").requireComponent<GoalScript>();
    // Repeats the touch by hand on a stage already cleared; it must not log an error.
    goal.onTriggerEnter(find("/Slime").requireComponent<Collider>());
    frames(1);
    EXPECT_EQ(Log::errorCount(), 0);
}

TEST_F(Goal, AClearWhoseEffectIsGoneStillShowsItsResult) {
    auto& goal = find("/Sheet/Goal").requireComponent<GoalScript>();
    goal.fx->gameObject().destroy();
    frames(1);
    roll(4);
    ASSERT_TRUE(within(300, [] { return GoalScript::cleared; }));
    // The missing effect is reported once, and the result screen must still appear.
    EXPECT_EQ(Log::errorCount(), 1);
    EXPECT_TRUE(within(90, [&] { return goal.resultscreen->activeSelf(); }));
}

TEST_F(Goal, ResultButtonLeadsOnByIndexOrByNameWithEnoughStars) {
    find("/Sheet/Goal").requireComponent<GoalScript>().LoadScene();
    frames(1);
    EXPECT_EQ(runtime->activeSceneName(), "Goal");  // no scene after the last: logged, stays

    // Two stars are needed for the named scene; without them the result leads to the menu.
    struct Case {
        int starsHeld;
        const char* leadsTo;
    };
    for (const Case c : {Case{1, "MainMenu"}, Case{2, "Fold"}}) {
        // LoadScene left the stage in the previous round, so the stage and its goal are fetched
        // anew.
        load("Goal");
        auto& goal = find("/Sheet/Goal").requireComponent<GoalScript>();
        goal.useThisName = true;
        goal.nextStageName = "Fold";
        goal.requirementStars = 2;
        // Clearing every stage first makes starsHeld the whole holding. With 2 required, 1 leads
        // to the menu and exactly 2 is enough for "Fold".
        StarSystem::StagesStars.fill(0);
        StarSystem::StagesStars[3] = static_cast<std::uint8_t>(c.starsHeld);
        goal.LoadScene();
        frames(1);
        EXPECT_EQ(runtime->activeSceneName(), c.leadsTo) << c.starsHeld;
    }
}

TEST_F(Goal, SpikeKillsFreezesShakesAndReloadsTheStage) {
    // The goal has to go as well, since a cleared stage makes the spike harmless.
    for (const char* n : {"Star 1", "Star 2", "Star 3", "Goal"})
        find((std::string("/Sheet/") + n).c_str()).destroy();
    // A Ref can tell when its object is gone, which is how the reload is noticed below; a plain
    // reference would dangle.
    Ref<GameObject> oldSlime = find("/Slime");
    Clock::setTimeScale(1);
    roll(6);
    auto& slime = oldSlime->requireComponent<SlimePlayerBehaviour>();
    ASSERT_TRUE(within(200, [&] { return !FoldingScript::CanUpdate; }));
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
    EXPECT_FALSE(slime.Face->enabled());
    EXPECT_FALSE(slime.Slime->enabled());
    EXPECT_EQ(slime.spriteFace->sprite, slime.deadFace);
    EXPECT_TRUE(slime.Hit->activeSelf());
    // The hit mark belongs near x = 3.58, on the side the slime came from; 3.28 to 3.88 passes.
    EXPECT_NEAR(slime.Hit->transform().position().x, 4 - 0.42f, 0.3f);
    EXPECT_TRUE(CameraShake::cam->isRunning);
    // 0.2 s later the block fade closes the stage, and its animation reloads it.
    ASSERT_TRUE(within(120, [&] { return !oldSlime.alive(); }));
    EXPECT_EQ(runtime->activeSceneName(), "Goal");
    frames(2);
    EXPECT_TRUE(FoldingScript::CanUpdate);
    EXPECT_EQ(Log::errorCount(), 0) << (logLines.empty() ? "" : logLines[0]);
}

TEST_F(Goal, SpikeAfterVictoryDoesNothingAndADeathWhileFrozenRestartsTheClock) {
    GoalScript::cleared = true;
    auto& spike = find("/Sheet/Spike");
    auto& slimeCollider = find("/Slime").requireComponent<Collider>();
    // Calling the trigger directly needs no roll and no frame, so the flags and the time scale set
    // here are just what the spike meets.
    spike.requireComponent<Spike>().onTriggerEnter(slimeCollider);
    EXPECT_TRUE(FoldingScript::CanUpdate);
    GoalScript::cleared = false;
    Clock::setTimeScale(0);
    spike.requireComponent<Spike>().onTriggerEnter(slimeCollider);
    EXPECT_EQ(Clock::timeScale(), 1);
    EXPECT_FALSE(FoldingScript::CanUpdate);
}

TEST_F(Goal, FallingOffTheSheetIsADeath) {
    find("/Sheet/Floor").destroy();
    ASSERT_TRUE(within(200, [] { return !FoldingScript::CanUpdate; }));
    EXPECT_TRUE(body->isKinematic());
    // The body is frozen where it died, so its height shows that the death came below -7 and not
    // as soon as the floor vanished.
    EXPECT_LT(body->position().y, -7);
}

}  // namespace
}  // namespace crease::test
