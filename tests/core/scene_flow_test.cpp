/*
 * Drives scene loading, pausing, the end of a fold and the star marks through a live runtime, then
 * checks the scene, clock and static flags they leave behind. The fixture's build list holds two
 * scenes, MainMenu at index 0 and Second at index 1. After asking for a scene change the tests run
 * a frame before they look at the active scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/activate_star.hpp"
#include "core/folding_script.hpp"
#include "core/stage_manager.hpp"
#include "core/star_system.hpp"
#include "core/time_maneger.hpp"
#include "core/time_manager.hpp"
#include "platform/time/clock.hpp"
#include "platform/base/errors.hpp"
#include "platform/objects/registry.hpp"
#include "support/runtime_fixture.hpp"

namespace crease::test {
namespace {

class SceneFlow : public RuntimeFixture {
protected:
    SceneFlow()
        : RuntimeFixture(CREASE_TEST_FIXTURES "/platform/fixtures",
                         {{"MainMenu", "first.json"}, {"Second", "second.json"}}) {}

    // A frame in which the player presses these keys.
    void press(const char* key) {
        // Press and release arrive in the same poll, so the key is not left held for a later
        // frame.
        struct Keys : InputSource {
            std::string key;
            void poll(Input& in, long) override {
                in.pressKey(key);
                in.releaseKey(key);
            }
        };
        auto k = std::make_unique<Keys>();
        k->key = key;
        runtime->setInputSource(std::move(k));
        frames(1);
        // Without this the source would press the key again on every later frame of the test.
        runtime->setInputSource(nullptr);
    }
};

TEST_F(SceneFlow, ResetKeyReloadsTheStageEndingThePause) {
    ASSERT_TRUE(runtime->loadSceneNow(1));
    object("Stage").addComponent<StageManager>();
    // The reloaded scene has the same name, so only this handle to an object of the old one can
    // prove that a reload took place.
    Ref<GameObject> before = runtime->activeScene().find("/Second");
    TimeManager::PausedStatic(true);
    press("r");
    EXPECT_EQ(runtime->activeSceneName(), "Second");
    EXPECT_FALSE(before.alive());
    // The pause panel went with the old scene; the new one starts running.
    EXPECT_FALSE(TimeManager::paused);
    EXPECT_EQ(Clock::timeScale(), 1);
}

TEST_F(SceneFlow, LoadOperationsByIndexNameAndNext) {
    ASSERT_TRUE(runtime->loadSceneNow(0));
    StageManager::NextScene();
    frames(1);
    EXPECT_EQ(runtime->activeSceneIndex(), 1);
    StageManager::NextScene();  // past the end of the build list: logged, nothing changes
    frames(1);
    EXPECT_EQ(runtime->activeSceneIndex(), 1);
    // Exactly one error: the first NextScene, from 0 to 1, must log none.
    EXPECT_EQ(Log::errorCount(), 1);
    StageManager::LoadSceneByName("MainMenu");
    frames(1);
    EXPECT_EQ(runtime->activeSceneName(), "MainMenu");
    auto& sm = object("Stage").addComponent<StageManager>();
    Registry::invoke(sm, "LoadSceneNotStatic", 1);
    frames(1);
    EXPECT_EQ(runtime->activeSceneName(), "Second");
}

TEST_F(SceneFlow, PauseFreezesAndResumesTheClock) {
    auto& tm = object("Time").addComponent<TimeManager>();
    // Paused through the registry by name and resumed by a direct call; both must move the flag
    // and the clock together.
    Registry::invoke(tm, "Paused", true);
    EXPECT_TRUE(TimeManager::paused);
    EXPECT_EQ(Clock::timeScale(), 0);
    tm.Paused(false);
    EXPECT_FALSE(TimeManager::paused);
    EXPECT_EQ(Clock::timeScale(), 1);
}

TEST_F(SceneFlow, StartTimeEndsTheFold) {
    GameObject& paper = object("MaskImage");
    auto& tm = paper.addComponent<TimeManeger>();
    // Both flags start opposite to what is expected below, so they cannot pass on leftover values.
    FoldingScript::CanUpdate = false;
    FoldingScript::isFolding = true;
    Clock::hold(Clock::Hold::Fold);
    Registry::invoke(tm, "StartTime", nullptr);
    EXPECT_TRUE(FoldingScript::CanUpdate);
    EXPECT_FALSE(FoldingScript::isFolding);
    EXPECT_EQ(Clock::timeScale(), 1);
    EXPECT_FALSE(paper.activeSelf());
}

TEST_F(SceneFlow, StarMarksShowAsManyStarsAsWerePicked) {
    GameObject& screen = object("Result");
    auto& marks = screen.addComponent<ActivateStar>();
    for (const char* n : {"S0", "S1", "S2"}) marks.stars.push_back(object(n, &screen));
    // With 2 picked, marks 0 and 1 stay on and mark 2 goes off. Index 3 is one past the three
    // marks and must throw.
    StarSystem::starPicked = 2;
    for (int i = 0; i < 3; ++i) marks.Activate(i);
    EXPECT_TRUE(marks.stars[0]->activeSelf());
    EXPECT_TRUE(marks.stars[1]->activeSelf());
    EXPECT_FALSE(marks.stars[2]->activeSelf());
    EXPECT_THROW(marks.Activate(3), IndexOutOfRange);
}

}  // namespace
}  // namespace crease::test
