/*
 * Plays through the game's menus, stages and result screens as a user would, with clicks, keys,
 * gamepad and pointer, and checks the scene reached, the texts shown and the control that has the
 * focus. Progress is set up by writing the process-wide star table before a scene is loaded,
 * because screens work out their locks and texts when they start. A geometric check compares the
 * rectangles of buttons and texts on each listed view. The last test runs no scene: it reads the
 * scene files as JSON and compares the chapter locks of two screens.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/folding_script.hpp"
#include "core/goal_script.hpp"
#include "core/star_system.hpp"
#include "core/time_manager.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/objects/live_list.hpp"
#include "platform/render/render_service.hpp"
#include "platform/backends/scripted_input_source.hpp"
#include "progress/selection_screen.hpp"
#include "support/screen_fixture.hpp"
#include "platform/objects/runtime.hpp"

namespace crease::test {
namespace {

using ::testing::Contains;
using ::testing::Not;

// A rectangle along the axes in render pixels, with x0 <= x1 and y0 <= y1. The name is used only
// in failure messages.
struct Box {
    std::string name;
    float x0, y0, x1, y1;
};

// The comparisons are strict, so boxes that merely share an edge don't overlap: one from 0 to 10
// and one from 10 to 20 are fine.
bool overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// Every interactable button on screen, by its rectangle in render pixels.
std::vector<Box> controls() {
    std::vector<Box> out;
    const float w = static_cast<float>(Runtime::current().requireService<RenderService>().width()),
                h = static_cast<float>(Runtime::current().requireService<RenderService>().height());
    for (Canvas* canvas : LiveList<Canvas>::items()) {
        // Canvases that are switched off show nothing, so their buttons may share a place with
        // visible ones.
        if (!canvas->isActiveAndEnabled()) continue;
        canvas->visit(w, h, [&](GameObject& o, const UiNode& node) {
            const auto* b = o.getComponent<Button>();
            // A button that can't be pressed, such as that of a locked chapter, is left out of the
            // comparison.
            if (b == nullptr || !b->enabled() || !b->interactable) return;
            // The box starts inside out, with its minimum above its maximum, so the first corner
            // replaces all four limits.
            Box box{o.name(), 1e9f, 1e9f, -1e9f, -1e9f};
            const Vec2 lo = node.min(), hi = node.max();
            // All four corners go through the transform, since under a rotation two opposite
            // corners would no longer give the extent of the node.
            for (Vec2 c : {lo, hi, Vec2{lo.x, hi.y}, Vec2{hi.x, lo.y}}) {
                const Vec2 p = node.toPixels.apply(c);
                box.x0 = std::min(box.x0, p.x), box.x1 = std::max(box.x1, p.x);
                box.y0 = std::min(box.y0, p.y), box.y1 = std::max(box.y1, p.y);
            }
            out.push_back(box);
        });
    }
    return out;
}

class Screens : public ScreenFixture {
protected:
    // Switches the result on directly instead of playing the stage to its end, which keeps the
    // tests short. The assertion inside ends just this helper, not the test that called it.
    void showResult(const std::string& stage) {
        load(stage);
        GameObject* result = runtime->activeScene().find("Sheet/Goal/Result");
        // The goal lies under the sheet in some stages and at the top in others, so both paths are
        // tried.
        if (result == nullptr) result = runtime->activeScene().find("Goal/Result");
        ASSERT_NE(result, nullptr);
        result->setActive(true);
        frames(30);
    }
};

TEST_F(Screens, NoTwoControlsOrTextsOverlapOnAnyMenu) {
    // Each view pairs a name for the failure messages with the steps that bring it on screen. The
    // name matters because all views share the same checks in one test.
    const std::pair<const char*, std::function<void()>> views[] = {
        {"title screen", [&] { load("MainMenu"); }},
        {"chapter cards", [&] { load("StageSelection"); }},
        {"chapter 1 stages",
         [&] {
             // Has to be set before the load: the selection scene reads it to open on this
             // chapter's stage list instead of on the chapter cards.
             SelectionScreen::chapterToShow = 1;
             load("StageSelection");
         }},
        {"chapter 2 stages",
         [&] {
             SelectionScreen::chapterToShow = 2;
             load("StageSelection");
         }},
        {"chapter 1 story", [&] { load("Chapter1Story"); }},
        {"chapter 1 complete", [&] { load("Chapter1Complete"); }},
        {"chapter 2 complete", [&] { load("Chapter2Complete"); }},
        {"result screen", [&] { showResult("Stage1-1"); }},
        {"pause panel",
         [&] {
             load("Stage1-1");
             key("escape");
         }},
        {"hint offer",
         [&] {
             load("Stage1-1");
             // Clicks the button object itself, so this step does not depend on its label or on a
             // pointer position.
             runtime->activeScene().find("Stage/HUD/Hint")->requireComponent<Button>().click();
             frames(2);
         }},
        {"consent dialog",
         [&] {
             load("MainMenu");
             runtime->activeScene().find("Menu/Continue Consent")->requireComponent<Button>().click();
             frames(2);
         }},
    };
    for (const auto& [name, show] : views) {
        show();
        const std::vector<Box> boxes = controls();
        // With no boxes the pair loops below would pass without comparing anything, so an empty
        // view counts as a failure.
        EXPECT_FALSE(boxes.empty()) << name;
        // The second index starts after the first, so each pair is compared once and no box with
        // itself: four controls give six comparisons.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t k = i + 1; k < boxes.size(); ++k)
                EXPECT_FALSE(overlap(boxes[i], boxes[k]))
                    << name << ": " << boxes[i].name << " and " << boxes[k].name;
        const std::vector<ScreenLabel> texts = labels();
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t k = i + 1; k < texts.size(); ++k) {
                const ScreenLabel &a = texts[i], &b = texts[k];
                // Labels come as a corner and a size, so the far corner is computed to reuse the
                // same overlap rule as for the buttons.
                EXPECT_FALSE(overlap({a.text, a.x, a.y, a.x + a.width, a.y + a.height},
                                     {b.text, b.x, b.y, b.x + b.width, b.y + b.height}))
                    << name << ": '" << a.text << "' runs into '" << b.text << "'";
            }
    }
}

TEST_F(Screens, TitleScreenContinuesAtTheFirstStageWithoutStarsInAnOpenChapter) {
    struct Case {
        std::vector<std::pair<int, int>> stars;  // build index, best stars
        const char* detail;
        const char* loads;
    };
    // Chapter 1 holds build indices 1 to 8 and chapter 2 holds 9 to 18. Stars on 1, 2 and 4 leave
    // 3 as the first gap, hence Stage 1-3. Eight stages with one star each give 8, too few for
    // chapter 2, so nothing open is left. With 4 x 3 + 4 x 1 = 16 stars chapter 2 opens and Stage
    // 2-1 comes next.
    const Case cases[] = {
        {{}, "Stage 1-1", "Stage1-1"},
        {{{1, 3}, {2, 1}, {4, 2}}, "Stage 1-3", "Stage1-3"},
        {{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}},
         "Every open stage cleared",
         "StageSelection"},
        {{{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 1}, {6, 1}, {7, 1}, {8, 1}}, "Stage 2-1", "Stage2-1"},
        // The stories and the settings between chapters 2 and 3 in the build list are no stages.
        {{{1, 3},
          {2, 3},
          {3, 3},
          {4, 3},
          {5, 3},
          {6, 3},
          {7, 3},
          {8, 3},
          {9, 3},
          {10, 3},
          {11, 3},
          {12, 3},
          {13, 3},
          {14, 3},
          {15, 3},
          {16, 3},
          {17, 3},
          {18, 3}},
         "Stage 3-1",
         "Stage3-1"},
    };
    PrivacyPoliciesState::Privacy = true;  // consent given: Continue plays at once
    for (const Case& c : cases) {
        // The star table outlives a scene, so without this the stars of one case would count in
        // the next.
        StarSystem::StagesStars.fill(0);
        for (auto [stage, stars] : c.stars)
            StarSystem::StagesStars[static_cast<std::size_t>(stage)] = static_cast<std::uint8_t>(stars);
        // Loaded after the stars are in place, since the title screen picks its stage from them.
        load("MainMenu");
        EXPECT_THAT(texts(), Contains(c.detail));
        EXPECT_THAT(texts(), Not(Contains("1-2"))) << "no stage grid on the title screen";
        EXPECT_TRUE(label("Continue").interactable);
        click("Continue");
        EXPECT_EQ(scene(), c.loads) << c.detail;
    }
}

TEST_F(Screens, TitleScreenOpensTheChaptersAndQuits) {
    load("MainMenu");
    click("Chapters");
    EXPECT_EQ(scene(), "StageSelection");
    // The click before has left the menu, so it is opened afresh for the second button.
    load("MainMenu");
    click("Quit");
    // The click leaves a request on the runtime that can be read here; the test process itself
    // goes on.
    EXPECT_TRUE(runtime->quitRequested());
}

TEST_F(Screens, KeyboardAndGamepadMoveTheFocusAndPress) {
    load("MainMenu");
    EXPECT_EQ(focusedText(), "Continue") << "a menu shows its focus from the start";
    button("Down");
    EXPECT_EQ(focusedText(), "Chapters");
    button("Down");
    EXPECT_EQ(focusedText(), "Settings");
    button("Down");
    EXPECT_EQ(focusedText(), "Quit");
    button("Down");
    EXPECT_EQ(focusedText(), "Quit") << "the focus stops at the last control";
    // Two steps up from Quit pass Settings and end on Chapters, which the return key then presses.
    button("Up");
    button("Up");
    key("return");
    EXPECT_EQ(scene(), "StageSelection");

    EXPECT_EQ(focusedText(), "Chapter 1");
    key("gamepad a");  // the chapter's story, the first time in a run
    EXPECT_EQ(scene(), "Chapter1Story");
    key("escape");  // skips it: the story fades out to the chapter's stage list
    // The wait is limited to 300 frames, so a story that never ends fails the check after it
    // instead of hanging the test.
    for (int i = 0; i < 300 && scene() != "StageSelection"; ++i) frames(1);
    EXPECT_EQ(scene(), "StageSelection");
    frames(2);  // the list shows once the scene has started, and takes the keys a frame later
    EXPECT_THAT(texts(), Contains("1-1")) << "after its story a chapter opens on its stage list";
    EXPECT_EQ(focusedText(), "1-1");
    // From 1-1 one step right is 1-2, and one step down from there is 1-6, because a row holds
    // four stages.
    button("Right");
    button("Down");
    EXPECT_EQ(focusedText(), "1-6");
    // Going back takes one level at a time: from the stage list to the chapter cards within the
    // same scene, then from the cards to the title screen.
    key("escape");
    EXPECT_THAT(texts(), Contains("Choose a chapter"));
    key("gamepad b");
    EXPECT_EQ(scene(), "MainMenu");
}

TEST_F(Screens, ThePointerHighlightsTheButtonUnderIt) {
    load("MainMenu");
    const Vec2 at = label("Quit").centre();
    // The step runs during a later frame, so it captures the position by value.
    input->then([at](Input& in) { in.movePointer(at); });
    frames(2);
    EXPECT_EQ(focusedText(), "Quit");
    // The pointer to the button is kept and checked again after the mouse has moved on. That works
    // because the scene isn't reloaded in between.
    auto* quit = Runtime::current().requireService<UiInput>().buttonAt(*runtime, at);
    ASSERT_NE(quit, nullptr);
    EXPECT_TRUE(quit->highlighted());
    const Vec2 off = label("Chapters").centre();
    input->then([off](Input& in) { in.movePointer(off); });
    frames(2);
    EXPECT_FALSE(quit->highlighted()) << "only while the pointer is over it or it has the focus";
    EXPECT_TRUE(Runtime::current().requireService<UiInput>().buttonAt(*runtime, off)->highlighted());
    EXPECT_EQ(focusedText(), "Chapters");
    // A spot near the corner with no button under it. The highlight belongs to the pointer or the
    // focus, and the focus has no new button to go to here.
    input->then([](Input& in) { in.movePointer({5, 5}); });
    frames(2);
    EXPECT_EQ(focusedText(), "Chapters") << "the focus stays where the pointer left it";
}

TEST_F(Screens, AnOpenPanelTakesTheArrowsAndTheStageBehindDoesNotFold) {
    load("Stage1-1");
    key("escape");
    ASSERT_TRUE(TimeManager::paused);
    EXPECT_EQ(focusedText(), "Resume");
    button("Down");
    EXPECT_EQ(focusedText(), "Restart");
    // The arrow key has moved the panel's focus and must not reach the paper as well, or the stage
    // would change behind the pause panel.
    EXPECT_FALSE(FoldingScript::isFolding);
    key("escape");
    EXPECT_FALSE(TimeManager::paused) << "Escape closes the panel once";
    EXPECT_THAT(texts(), Not(Contains("Paused")));
    // The counterpart to the check above: with the panel closed, an arrow key goes to the stage
    // again.
    button("Right");
    EXPECT_TRUE(FoldingScript::isFolding) << "without a panel the arrows fold";
}

TEST_F(Screens, ResultScreenShowsItsStarsAtOnceAndOffersRetryMenuNext) {
    // A recorded solution plays the stage, so the result appears through the real goal and not
    // through the shortcut in showResult. The source is set before the load so that the recording
    // is in place when the stage starts.
    runtime->setInputSource(std::make_unique<ScriptedInputSource>(ScriptedInputSource::load(
        std::filesystem::path(CREASE_SOURCE_ASSETS) / "solutions" / "Stage1-1.json")));
    load("Stage1-1");
    GameObject& result = *runtime->activeScene().find("Sheet/Goal/Result");
    GameObject& mark = *runtime->activeScene().find("Sheet/Goal/Result/Card/Mark 0/Star");
    // At 60 frames per second the limit of 1200 frames gives the solution 20 seconds.
    int frame = 0;
    while (!result.activeSelf() && frame++ < 1200) frames(1);
    ASSERT_TRUE(result.activeSelf());
    // The first mark lights up only for a result with at least one star, so the timing below needs
    // this.
    ASSERT_GE(StarSystem::starPicked, 1);
    int shownAfter = 0;
    while (!mark.activeSelf() && shownAfter++ < 120) frames(1);
    // The count is 0 if the star is there together with the result and 121 if it never comes. The
    // limit of 20 frames is a third of a second.
    EXPECT_LE(shownAfter, 20) << "frames at 60 per second before the first star shows";
    for (const char* text : {"Retry", "Menu", "Next"}) EXPECT_TRUE(label(text).interactable) << text;
    EXPECT_EQ(focusedText(), "Next");

    // Takes the recording away, so that it doesn't mix with the clicks that follow.
    useManualInput();
    struct Case {
        const char* press;
        const char* loads;
    };
    for (const Case& c : {Case{"Retry", "Stage1-1"}, Case{"Menu", "MainMenu"}, Case{"Next", "Stage1-2"}}) {
        // Every button leaves the stage, so the result screen is built again for each one.
        showResult("Stage1-1");
        click(c.press);
        EXPECT_EQ(scene(), c.loads) << c.press;
    }
}

TEST_F(Screens, ChapterEndsOnItsCompleteScreenThenTheSelection) {
    struct Case {
        int starsEach;
        const char* notice;
        const char* absent;
    };
    // Eight stages with 2 stars make 16, exactly what chapter 2 asks for, and the screen shows
    // 16/24. With 1 star each it shows 8/24 and the number still asked for. The other notice must
    // be missing each time, which catches a screen that shows both.
    for (const Case& c : {Case{2, "Chapter 2 unlocked", "Chapter 2 opens at 16 stars"},
                          Case{1, "Chapter 2 opens at 16 stars", "Chapter 2 unlocked"}}) {
        for (int stage = 1; stage <= 8; ++stage)
            StarSystem::StagesStars[static_cast<std::size_t>(stage)] = static_cast<std::uint8_t>(c.starsEach);
        showResult("Stage1-8");
        click("Next");
        ASSERT_EQ(scene(), "Chapter1Complete");
        EXPECT_THAT(texts(), Contains(std::to_string(8 * c.starsEach) + "/24"));
        EXPECT_THAT(texts(), Contains(c.notice));
        EXPECT_THAT(texts(), Not(Contains(c.absent)));
        key("return");
        EXPECT_EQ(scene(), "StageSelection");
    }
    // Stage 2-10 ends the second chapter just as 1-8 ends the first.
    showResult("Stage2-10");
    click("Next");
    EXPECT_EQ(scene(), "Chapter2Complete");
}

TEST_F(Screens, AnOpenChapterCardShowsNoPadlock) {
    load("StageSelection");
    EXPECT_THAT(texts(), Contains("16 to open"));
    EXPECT_FALSE(label("Chapter 2").interactable);
    for (int stage = 1; stage <= 8; ++stage) StarSystem::StagesStars[static_cast<std::size_t>(stage)] = 2;
    // The lock is worked out when the scene starts, so the new total of 8 x 2 = 16 shows only
    // after another load.
    load("StageSelection");
    EXPECT_THAT(texts(), Not(Contains("16 to open")));
    // The padlock object stays in the scene and is merely switched off. Checking that it exists
    // first keeps a renamed object from passing as a hidden one.
    EXPECT_TRUE(runtime->activeScene().find("UI/Chapters/Chapter 2/Lock") != nullptr);
    EXPECT_FALSE(runtime->activeScene().find("UI/Chapters/Chapter 2/Lock")->activeSelf());
    click("Chapter 2");
    EXPECT_EQ(scene(), "Chapter2Story") << "the chapter's story comes first in a run";
    key("escape");
    for (int i = 0; i < 300 && scene() != "StageSelection"; ++i) frames(1);
    frames(1);
    EXPECT_THAT(texts(), Contains("2-10"));
}

}  // namespace
}  // namespace crease::test

namespace crease::test {
namespace {

// A file that is missing or damaged makes the parser throw, so the test stops there instead of
// comparing empty lists.
nlohmann::json sceneFile(const std::string& name) {
    std::ifstream in(std::filesystem::path(CREASE_SOURCE_ASSETS) / "scenes" / (name + ".json"));
    return nlohmann::json::parse(in);
}

// Visits a parent before its children and siblings in file order. The lock test relies on this,
// because it matches chapters by their position in the list.
void eachObject(const nlohmann::json& objects, const std::function<void(const nlohmann::json&)>& f) {
    for (const auto& o : objects) {
        f(o);
        if (o.contains("children")) eachObject(o["children"], f);
    }
}

// Continue must not lead into a chapter that the selection screen keeps locked.
TEST(ScreenContent, ContinueKnowsTheChapterLocksOfTheSelectionScreen) {
    std::vector<int> cards;
    // The chapter cards' rules; a card's story button follows its card.
    eachObject(sceneFile("StageSelection")["objects"], [&](const nlohmann::json& o) {
        // The name may be absent, in which case the empty default doesn't match the prefix and the
        // object is skipped.
        if (!o.contains("components") || !o.value("name", "").starts_with("Chapter ")) return;
        for (const auto& c : o["components"])
            if (c["type"] == "UnlockerStage")
                cards.push_back(c.contains("Stars") ? c["Stars"].get<int>() : 0);
    });
    std::vector<int> continues;
    eachObject(sceneFile("MainMenu")["objects"], [&](const nlohmann::json& o) {
        if (!o.contains("components")) return;
        for (const auto& c : o["components"])
            if (c["type"] == "ContinueGame") continues = c["chapterStars"].get<std::vector<int>>();
    });
    // The list of the Continue button has an entry for chapter 1, the cards' list has none. So
    // card i belongs to entry i + 1 and to chapter i + 2: the first card collected is chapter 2.
    // The check is fatal because the loop below indexes both lists by this relation.
    ASSERT_EQ(continues.size(), cards.size() + 1) << "chapter 1 is always open";
    EXPECT_EQ(continues[0], 0);
    for (std::size_t i = 0; i < cards.size(); ++i)
        EXPECT_EQ(continues[i + 1], cards[i]) << "chapter " << i + 2;
}

}  // namespace
}  // namespace crease::test
