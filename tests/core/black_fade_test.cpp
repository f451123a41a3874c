/*
 * Runs fades frame by frame over the "Fold" scene and judges them by their alpha or by the scene
 * they lead to. SetUp adds a fade of its own, which the tests start by hand; the last test also
 * goes through the static BlockFade. Waiting loops have a frame limit, so a fade that never ends
 * fails instead of hanging.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/black_fade.hpp"
#include "platform/time/clock.hpp"
#include "platform/animation/animator.hpp"
#include "platform/ui/image.hpp"
#include "stage_fixture.hpp"

namespace crease::test {
namespace {

class Fades : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        load("Fold");
        GameObject& o = object("Fade");
        o.addComponent<Image>();
        fade = &o.addComponent<BlackFade>();
        fade->StageToLoad = 0;
        frames(1);
    }
    // Not owned, and not to be used once another scene has loaded.
    BlackFade* fade = nullptr;
};

TEST_F(Fades, FadeFromBlackTakesAShareOfTheDistanceEachFrameThenJumpsToClear) {
    fade->StartFade(true);
    EXPECT_FLOAT_EQ(fade->alpha, 1);
    frames(1);
    EXPECT_NEAR(fade->alpha, 1 - 1.0f / 60, 1e-5);
    int steps = 1;
    while (fade->alpha > 0 && steps < 400) {
        frames(1);
        ++steps;
    }
    EXPECT_EQ(fade->alpha, 0);
    // Losing 1/60 of alpha per frame, it falls below 0.05 after 179 frames, about 2.98 seconds; ln
    // 20 is about 3.00.
    EXPECT_NEAR(steps / 60.0, std::log(20.0), 0.05);  // about ln 20 seconds
    EXPECT_EQ(fade->black->color.a, 0);
}

TEST_F(Fades, FadesStandStillWhileTheClockIsFrozenAndALongFrameEndsThemAtOnce) {
    Clock::setTimeScale(0);
    fade->StartFade(true);
    frames(30);
    EXPECT_FLOAT_EQ(fade->alpha, 1);
    // Frame time is capped at a third of a second, so speed 3 makes a long frame's share 1.
    Clock::setTimeScale(1);
    fade->speed = 3;
    frames(1, 1.0f);
    frames(1);
    EXPECT_EQ(fade->alpha, 0);
}

TEST_F(Fades, FadeToBlackLoadsItsSceneAndTheBlockFadeReloadsTheStage) {
    fade->StartFade(false);
    for (int i = 0; i < 400 && runtime->activeSceneName() != "MainMenu"; ++i) frames(1);
    EXPECT_EQ(runtime->activeSceneName(), "MainMenu");

    load("Fold");
    frames(1);
    ASSERT_TRUE(BlackFade::animBlock.alive());
    // The reloaded scene has the same name, so only the death of the old sheet proves the reload.
    Ref<GameObject> sheet = find("/Sheet");
    BlackFade::BlockFade();
    for (int i = 0; i < 120 && sheet.alive(); ++i) frames(1);
    EXPECT_FALSE(sheet.alive());
    EXPECT_EQ(runtime->activeSceneName(), "Fold");
}

}  // namespace
}  // namespace crease::test
