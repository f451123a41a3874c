/*
 * Drives the "Fold" stage through sequences of folds, pauses and reloads, checking after each step
 * whether game time runs and which of the pause, panel and fold flags are set. A table pairs each
 * action with the expected state: act() carries the action out, then seen() runs one more frame to
 * measure the clock, so looking at the state also moves the stage on. The pause and fold flags are
 * static and belong to no single scene, which is why each case ends by lifting the pause and
 * waiting out the fold. Losing the window's focus is tested apart, in a stage and in the menu.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/folding_script.hpp"
#include "core/time_manager.hpp"
#include "platform/time/clock.hpp"
#include "stage_fixture.hpp"
#include "platform/ui/button.hpp"

namespace crease::test {
namespace {

enum class Act {
    FoldKey,
    Escape,
    PauseButton,
    ResumeButton,
    ResetKey,
    RestartButton,
    PanelRestartButton,
    FinishFold
};

// What the player sees of the clock after a step.
struct Seen {
    bool timeRuns, paused, panel, folding;
    bool operator==(const Seen&) const = default;
};

// Lets a failed comparison print readable states: pausedFolding comes out as "{time stands,
// paused, panel, folding}".
std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{time " << (s.timeRuns ? "runs" : "stands") << (s.paused ? ", paused" : "")
              << (s.panel ? ", panel" : "") << (s.folding ? ", folding" : "") << "}";
}

// The fold, the pause and the stage's reload each hold or free the game clock on their own;
// what the player sees after each step of a case is checked.
class GameClock : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        load("Fold");
        frames(1);
    }

    // Press and release each get a frame, so a second Escape in the same case counts as a new
    // press.
    void key(const char* name) {
        input->then([name](Input& in) { in.pressKey(name); });
        frames(1);
        input->then([name](Input& in) { in.releaseKey(name); });
        frames(1);
    }
    // What a click on the on-screen control does.
    void tap(const char* path) {
        find(path).requireComponent<Button>().click();
        frames(1);
    }
    // FoldKey returns with the release of "Left" still queued; the frame that seen() runs takes it
    // in. FinishFold sends no input, it only waits long enough for the paper animation to end.
    void act(Act a) {
        switch (a) {
            case Act::FoldKey:
                input->then([](Input& in) { in.pressButton("Left"); });
                frames(1);
                input->then([](Input& in) { in.releaseButton("Left"); });
                return;
            case Act::Escape:
                return key("escape");
            case Act::PauseButton:
                return tap("/Stage/HUD/Pause Button");
            case Act::ResumeButton:
                return tap("/Stage/HUD/Pause Panel/Card/Resume");
            case Act::ResetKey:
                return key("r");
            case Act::RestartButton:
                return tap("/Stage/HUD/Restart Button");
            case Act::PanelRestartButton:
                return tap("/Stage/HUD/Pause Panel/Card/Restart");
            case Act::FinishFold:
                return frames(40);
        }
    }

    // Whether time runs is measured across a frame instead of read from the time scale, and the
    // scale must then agree with it: exactly 1 or exactly 0. Each call costs a frame.
    Seen seen() {
        const double before = runtime->clock().time();
        frames(1);
        const bool runs = runtime->clock().time() > before;
        EXPECT_EQ(Clock::timeScale(), runs ? 1.0f : 0.0f);
        // Without a fold running the sheet takes folds again.
        EXPECT_EQ(FoldingScript::CanUpdate, !FoldingScript::isFolding);
        return {runs, static_cast<bool>(TimeManager::paused), find("/Stage/HUD/Pause Panel").activeSelf(),
                FoldingScript::isFolding};
    }
};

TEST_F(GameClock, FoldPauseAndReloadEachHoldTheClockOnTheirOwn) {
    using A = Act;
    // The fields are time runs, paused, panel, folding. Time stands in the last three states, so
    // only the flags tell who holds the clock.
    const Seen running{true, false, false, false}, folding{false, false, false, true},
        pausedFolding{false, true, true, true}, paused{false, true, true, false};
    struct Step {
        Act act;
        Seen after;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The first case shows the point: the fold stops the clock, Escape adds the pause, and when
    // the fold ends the clock must still stand because the pause holds it. A fold that simply set
    // the scale back to 1 would fail at step 3.
    const Case cases[] = {
        {"fold ends while paused (key)",
         {{A::FoldKey, folding}, {A::Escape, pausedFolding}, {A::FinishFold, paused}, {A::Escape, running}}},
        {"fold ends while paused (button)",
         {{A::FoldKey, folding},
          {A::PauseButton, pausedFolding},
          {A::FinishFold, paused},
          {A::ResumeButton, running}}},
        {"resume during the fold (key)",
         {{A::FoldKey, folding}, {A::Escape, pausedFolding}, {A::Escape, folding}, {A::FinishFold, running}}},
        {"resume during the fold (button)",
         {{A::FoldKey, folding},
          {A::PauseButton, pausedFolding},
          {A::ResumeButton, folding},
          {A::FinishFold, running}}},
        {"reload during the fold (key)",
         {{A::FoldKey, folding}, {A::ResetKey, running}, {A::FoldKey, folding}}},
        {"reload during the fold (button)",
         {{A::FoldKey, folding}, {A::RestartButton, running}, {A::FoldKey, folding}}},
        {"reload while paused (key)", {{A::Escape, paused}, {A::ResetKey, running}, {A::Escape, paused}}},
        {"reload while paused (button)",
         {{A::PauseButton, paused}, {A::PanelRestartButton, running}, {A::FoldKey, folding}}},
        {"reload while paused during a fold",
         {{A::FoldKey, folding}, {A::Escape, pausedFolding}, {A::ResetKey, running}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime->loadScene("Fold");
        frames(2);
        // Without a running stage to start from, the steps would prove nothing, so this ends the
        // test.
        ASSERT_EQ(seen(), running);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            act(c.steps[i].act);
            EXPECT_EQ(seen(), c.steps[i].after) << "after step " << i + 1;
        }
        // Leave the next case a quiet sheet.
        TimeManager::PausedStatic(false);
        // Some cases end in the middle of a fold, which needs these frames to finish.
        act(A::FinishFold);
    }
    EXPECT_EQ(Log::errorCount(), 0) << (logLines.empty() ? "" : logLines[0]);
}

TEST_F(GameClock, LosingTheWindowFocusMidStagePausesWithThePanel) {
    auto loseFocus = [&] {
        input->then([](Input& in) { in.loseFocus(); });
        frames(1);
    };
    // Unlike Escape, losing focus must not toggle: a second loss leaves the pause on, and only
    // Escape lifts it.
    loseFocus();
    EXPECT_TRUE(TimeManager::paused);
    EXPECT_TRUE(find("/Stage/HUD/Pause Panel").activeSelf());
    loseFocus();  // already paused: stays paused
    EXPECT_TRUE(TimeManager::paused);
    act(Act::Escape);
    EXPECT_FALSE(TimeManager::paused);
    EXPECT_EQ(Clock::timeScale(), 1);

    // Menus hold no pause panel: focus comes and goes without pausing.
    load("MainMenu");
    loseFocus();
    EXPECT_FALSE(TimeManager::paused);
    EXPECT_EQ(Clock::timeScale(), 1);
}

}  // namespace
}  // namespace crease::test
