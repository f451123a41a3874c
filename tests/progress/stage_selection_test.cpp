/*
 * Checks how saved progress turns into what the chapter and stage selection shows: unlocked
 * buttons, star marks, counters, stories seen once, and the log of cleared stages. Small scenes
 * are built from single components, whose fields are set first and whose start then runs in the
 * next frame. Process-wide tables pass stars and watched chapters between components, and the
 * stars file carries them over a simulated restart. The last test puts it all together on the
 * shipped selection scene.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/star_system.hpp"
#include "platform/time/clock.hpp"
#include "platform/base/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/ui/button.hpp"
#include "platform/backends/presentation.hpp"
#include "platform/text/rich_text_label.hpp"
#include "platform/objects/runtime.hpp"
#include "progress/analytics_event_tracker.hpp"
#include "progress/analytics_log.hpp"
#include "progress/chapter_watched.hpp"
#include "progress/first_look_story.hpp"
#include "state/save_manager.hpp"
#include "state/save_test_folder.hpp"
#include "progress/stage_selection_panel.hpp"
#include "progress/star_level_counter.hpp"
#include "progress/stars_analytics.hpp"
#include "progress/unlocker_stage.hpp"

namespace crease::test {
namespace {

// The game's own build list and scenes over a fresh data folder; "restart" is a new process.
class Selection : public SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        Log::resetErrorCount();
        // Set before the process starts, so messages from the start itself are caught as well.
        Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
        startProcess();
    }
    void TearDown() override {
        // The runtime goes first while the sink still works, then the sink, which points to this
        // fixture, and last the data folder.
        runtime.reset();
        Log::setSink({});
        SaveFolderTest::TearDown();
    }
    // The old runtime is gone before the process-wide values are reset, so no live object sees
    // them change. Files in the data folder stay, so after a second call only saved progress is
    // left.
    void startProcess() {
        runtime.reset();
        ProcessState::resetAll();
        Clock::setTimeScale(1);
        runtime = std::make_unique<Runtime>(CREASE_SOURCE_ASSETS, BuildList::load(CREASE_SOURCE_ASSETS));
        // As the game: the shipped screens hold colliders (their wobbling doodles).
        installPhysics(*runtime);
        installPresentation(*runtime, PresentationBackend::Headless);
        // An empty scene to which the tests add their own objects.
        runtime->setActiveScene(std::make_unique<Scene>("Test", 0));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime->frame(1.0f / 60.0f);
    }
    int indexOf(const char* scene) const { return runtime->buildList().resolve(scene).value(); }
    // The extra frame lets the components of the new scene start, so their texts and buttons are
    // ready to be read.
    void openScene(const char* name) {
        ASSERT_TRUE(runtime->loadSceneNow(indexOf(name)));
        frames(1);
    }
    GameObject& find(const std::string& path) const {
        GameObject* o = runtime->activeScene().find(path);
        // Throwing names the missing path in the test output, where a null reference would bring
        // the whole test program down.
        if (o == nullptr) throw std::runtime_error("no object " + path);
        return *o;
    }
    GameObject& object(const char* name) { return runtime->createObject(name); }
    RichTextLabel& label(const char* name) { return object(name).addComponent<RichTextLabel>(); }
    // Searches all lines since SetUp, as a restart within a test doesn't clear them.
    bool logged(const std::string& part) const {
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    void writeStars(std::vector<std::pair<int, int>> stageStars) {
        for (auto [stage, stars] : stageStars)
            StarSystem::StagesStars[stage] = static_cast<std::uint8_t>(stars);
        SaveManager::SaveStars();
        // Clears the table in memory after the save, so a screen can show these stars only by
        // reading the file.
        StarSystem::StagesStars.fill(0);
    }

    std::unique_ptr<Runtime> runtime;
    std::vector<std::string> logLines;
};

TEST_F(Selection, UnlockRulesDecideTheButtonWhenTheSceneStarts) {
    struct Case {
        int stars, chapter, total;
        bool watched, before, after;
    };
    // A Chapter above 0 decides by whether its story was watched; otherwise Stars above 0 asks for
    // at least that total; with neither, the button keeps its state. Total 5 against 10 stars
    // still opens once chapter 2 is watched. In the cases with a rule, before and after differ, so
    // a rule that does nothing is noticed.
    const Case cases[] = {
        {10, 0, 10, false, false, true},  // exactly enough stars
        {10, 0, 9, false, true, false},   // one short
        {10, 2, 50, false, true, false},  // stars enough, story not seen: the story decides
        {10, 2, 50, true, false, true},
        {10, 2, 5, true, false, true},  // the story rule alone decides when both are set
        {0, 2, 0, true, false, true},
        {0, 0, 0, false, true, true},  // no rule: the scene's state stays
        {0, 0, 99, true, false, false},
        {-3, -1, 99, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Stars " << c.stars << " Chapter " << c.chapter << " total "
                                        << c.total << " watched " << c.watched);
        StarSystem::TotalStars = c.total;
        UnlockerStage::isWatched.fill(false);
        UnlockerStage::isWatched[2] = c.watched;
        GameObject& o = object("Chapter");
        auto& button = o.addComponent<Button>();
        button.interactable = c.before;
        auto& unlocker = o.addComponent<UnlockerStage>();
        unlocker.Stars = c.stars;
        unlocker.Chapter = c.chapter;
        // Start runs in this frame and reads the fields, so they have to be set before it.
        frames(1);
        EXPECT_EQ(button.interactable, c.after);
        // Computed once: later changes to the total do not reach the button.
        StarSystem::TotalStars = c.after ? 0 : 1000;
        frames(1);
        EXPECT_EQ(button.interactable, c.after);
        // Removes this case's object, so that the next case works with a single one.
        o.destroy();
        frames(1);
    }
}

TEST_F(Selection, AButtonIsNeededOnlyByARuleThatIsSet) {
    object("Plain").addComponent<UnlockerStage>();
    frames(1);
    EXPECT_EQ(Log::errorCount(), 0);

    // With a star rule but no button the start fails, and the log names the component and the
    // object.
    object("Starred").addComponent<UnlockerStage>().Stars = 3;
    frames(1);
    EXPECT_TRUE(logged("UnlockerStage on 'Starred' failed in start"));
}

TEST_F(Selection, AWatchedChapterOpensItsButtonAlsoAfterARestart) {
    object("Story").addComponent<ChapterWatched>().chapter = 3;
    frames(1);
    EXPECT_TRUE(UnlockerStage::isWatched[3]);
    EXPECT_EQ(readBytes("/starsData.dat").size(), 711u);

    // The flag is gone from memory but not from the file, which is what the rest of the test reads
    // it from.
    startProcess();
    EXPECT_FALSE(UnlockerStage::isWatched[3]);
    object("Stars").addComponent<StarSystem>();  // reloads the stars file first
    GameObject& chapter = object("Chapter 3");
    auto& button = chapter.addComponent<Button>();
    // Starts closed, so the open state at the end must come from the unlock rule.
    button.interactable = false;
    chapter.addComponent<UnlockerStage>().Chapter = 3;
    frames(1);
    EXPECT_TRUE(button.interactable);

    // The scene writes the file each time it starts, also for a chapter already marked.
    std::filesystem::remove(path("/starsData.dat"));
    object("Story again").addComponent<ChapterWatched>().chapter = 3;
    frames(1);
    EXPECT_TRUE(std::filesystem::exists(path("/starsData.dat")));
}

TEST_F(Selection, AChapterOutsideTheTableEndsTheStepWithoutSaving) {
    std::filesystem::remove(path("/starsData.dat"));
    // The table has entries 0 to 19, so 20 is the first one outside. Marking it fails before the
    // save is reached, and so no file appears.
    object("Story").addComponent<ChapterWatched>().chapter = 20;
    frames(1);
    EXPECT_TRUE(logged("outside an array of 20"));
    EXPECT_FALSE(std::filesystem::exists(path("/starsData.dat")));
}

TEST_F(Selection, AnEntryShowsItsTitleAndOneMarkPerBestStar) {
    for (int best : {0, 1, 2, 3}) {
        SCOPED_TRACE(best);
        StarSystem::StagesStars[7] = static_cast<std::uint8_t>(best);
        GameObject& o = object("Entry");
        auto& panel = o.addComponent<StageSelectionPanel>();
        // The stage is level + OffsetStage = 2 + 5 = 7, the entry filled above. The title is plain
        // text and plays no part in this.
        panel.level = 2;
        panel.OffsetStage = 5;
        panel.LevelTitle = "1-3";
        panel.TitleText = label("Title");
        for (auto& mark : panel.stars) mark = object("Mark");
        // One mark starts hidden, so the panel has to switch marks on as well as off. With two
        // best stars, marks 0 and 1 show and mark 2 doesn't.
        panel.stars[1]->setActive(false);
        frames(1);
        EXPECT_EQ(panel.TitleText->text(), "1-3");
        for (int i = 0; i < 3; ++i) EXPECT_EQ(panel.stars[i]->activeSelf(), i < best) << "mark " << i;
    }
}

TEST_F(Selection, AnEntryWithTooFewMarksFailsAfterTheOnesItHas) {
    StarSystem::StagesStars[1] = 3;
    auto& panel = object("Entry").addComponent<StageSelectionPanel>();
    panel.TitleText = label("Title");
    panel.stars = {object("Mark 0"), object("Mark 1")};
    // Hidden beforehand, so seeing it active proves that the marks before the missing one were
    // handled before the failure.
    panel.stars[0]->setActive(false);
    frames(1);
    EXPECT_TRUE(panel.stars[0]->activeSelf());
    EXPECT_TRUE(logged("no star mark 2"));
}

TEST_F(Selection, AnEntryLoadsItsStageDirectly) {
    auto& panel = object("Entry").addComponent<StageSelectionPanel>();
    // The build index to load is 3 + 1 = 4.
    panel.level = 3;  // OffsetStage 1
    panel.Load();
    frames(1);
    EXPECT_EQ(runtime->activeSceneIndex(), 4);
}

TEST_F(Selection, CounterShowsStarsOfTheRangeAgainstThreePerStage) {
    struct Case {
        int start, end;
        const char* text;
    };
    const Case cases[] = {
        {1, 10, "17/30"}, {4, 4, "2/3"}, {11, 11, "0/3"}, {0, 511, "19/1536"}, {5, 4, "0/0"}};
    // Stages 1 to 3, 5 and 10 get 3 stars, stage 4 gets 2 and 6 to 9 get none, which makes 17.
    // Stage 300 adds 2, so the whole table gives 19 out of 512 x 3 = 1536.
    for (int s = 1; s <= 10; ++s) StarSystem::StagesStars[s] = s == 4 ? 2 : (s <= 5 ? 3 : (s == 10 ? 3 : 0));
    StarSystem::StagesStars[300] = 2;
    // Both ends of the range count, so 4 to 4 is one stage and reads 2/3. A start after the end is
    // an empty range and gives 0/0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto& counter = object("Counter").addComponent<StarLevelCounter>();
        counter.startStage = c.start;
        counter.endStage = c.end;
        counter.text = label("Count");
        frames(1);
        EXPECT_EQ(counter.text->text(), c.text);
    }
    auto& past = object("Counter").addComponent<StarLevelCounter>();
    past.startStage = 500;
    // Index 512 is one past the last stage. The sum fails there before the text is written, so the
    // label stays empty.
    past.endStage = 512;
    past.text = label("Count");
    frames(1);
    EXPECT_TRUE(logged("outside an array of 512"));
    EXPECT_EQ(past.text->text(), "");
}

TEST_F(Selection, FirstLookLoadsTheStoryOncePerRun) {
    auto& first = object("Chapter 1").addComponent<FirstLookStory>();
    first.sceneIndex = indexOf("Chapter1Story");
    first.firstLook(1);
    frames(1);
    EXPECT_EQ(runtime->activeSceneName(), "Chapter1Story");

    openScene("StageSelection");
    // A new component on a new scene, yet the story isn't loaded again: what was seen is
    // remembered for the process, not in the component.
    auto& again = object("Chapter 1").addComponent<FirstLookStory>();
    again.sceneIndex = indexOf("Chapter1Story");
    again.firstLook(1);
    frames(1);
    EXPECT_EQ(runtime->activeSceneName(), "StageSelection");
    EXPECT_THROW(again.firstLook(20), IndexOutOfRange);

    // A new process forgets which stories were seen, so the same call loads the story again.
    startProcess();
    auto& restarted = object("Chapter 1").addComponent<FirstLookStory>();
    restarted.sceneIndex = indexOf("Chapter1Story");
    restarted.firstLook(1);
    frames(1);
    EXPECT_EQ(runtime->activeSceneName(), "Chapter1Story");
}

TEST_F(Selection, StarsAnalyticsReportsTheClearedStageToTheLocalLog) {
    runtime->setActiveScene(std::make_unique<Scene>("Stage1-5", 5));
    auto& stars = object("Analytics").addComponent<StarsAnalytics>();
    GameObject& result = object("Result Screen");
    // Switched off before the first frame, so the tracker doesn't start and send its event too
    // early.
    result.setActive(false);
    auto& tracker = result.addComponent<AnalyticsEventTracker>();
    tracker.source = stars;
    frames(1);
    // One less than the build index 5 of the scene.
    EXPECT_EQ(stars.stageID, 4);
    // Changed after the start, so the component has to pick the number up in a later frame.
    StarSystem::starPicked = 2;
    frames(1);
    EXPECT_EQ(stars.stars, 2);
    EXPECT_FALSE(std::filesystem::exists(path(AnalyticsLog::fileName)));

    result.setActive(true);  // as the goal does once the stage is cleared
    frames(1);
    // The tracker has already sent once on being activated, so this explicit call adds the second
    // line.
    tracker.Send();
    std::ifstream in(path(AnalyticsLog::fileName));
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
        EXPECT_EQ(line["event"], "stageCleared");
        EXPECT_EQ(line["stageID"], 4);
        EXPECT_EQ(line["stars"], 2);
        EXPECT_EQ(line["hintShown"], false);
        EXPECT_TRUE(line["time"].is_string());
    }
}

// The shipped selection screen, as a player meets it after clearing stages and restarting.
TEST_F(Selection, SelectionScreenShowsSavedStarsAndOpensChaptersByThem) {
    writeStars({{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 1}, {6, 2}});  // 15 stars, one short of chapter 2
    StarSystem::TotalStars = 99;                                   // stale from an earlier scene
    openScene("StageSelection");
    // Chapter 1 has 8 stages and chapter 2 has 10, which gives the 24 and the 30. The stale total
    // of 99 would have opened chapter 2, so its closed button shows that the total was computed
    // anew.
    EXPECT_EQ(find("UI/Chapters/Chapter 1/Stars/Count").requireComponent<RichTextLabel>().text(), "15/24");
    EXPECT_EQ(find("UI/Chapters/Chapter 2/Stars/Count").requireComponent<RichTextLabel>().text(), "0/30");
    EXPECT_FALSE(find("UI/Chapters/Chapter 2").requireComponent<Button>().interactable);

    find("UI/Chapters/Chapter 1").requireComponent<Button>().click();
    frames(1);
    EXPECT_EQ(runtime->activeSceneName(), "Chapter1Story");
    find("UI/Skip").requireComponent<Button>().click();
    for (int i = 0; i < 300 && runtime->activeSceneName() != "StageSelection"; ++i) frames(1);
    frames(1);
    EXPECT_EQ(runtime->activeSceneName(), "StageSelection");
    // The story has been seen in this run, so the same button now opens the stage list.
    find("UI/Chapters/Chapter 1").requireComponent<Button>().click();
    frames(1);
    ASSERT_TRUE(find("UI/Chapter 1 Stages").activeInHierarchy());
    const char* row2 = "UI/Chapter 1 Stages/Row 2/Stage 1-6/";
    EXPECT_EQ(find(std::string(row2) + "Title").requireComponent<RichTextLabel>().text(), "1-6");
    // Slots count from 1, so the 2 stars of stage 6 light slot 2 and leave slot 3 dark.
    EXPECT_TRUE(find(std::string(row2) + "Marks/Slot 2/Mark").activeSelf());
    EXPECT_FALSE(find(std::string(row2) + "Marks/Slot 3/Mark").activeSelf());

    writeStars({{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 2}, {6, 2}});  // 16 stars
    // 4 x 3 + 2 + 2 gives the 16 stars that chapter 2 needs, and after the restart they can come
    // only from the file.
    startProcess();
    openScene("StageSelection");
    EXPECT_TRUE(find("UI/Chapters/Chapter 2").requireComponent<Button>().interactable);
    // The story marked chapter 1 as watched, and the stars file holds those flags next to the
    // stars, so the mark survives the restart.
    EXPECT_TRUE(UnlockerStage::isWatched[1]);
    EXPECT_EQ(Log::errorCount(), 0) << (logLines.empty() ? "" : logLines.back());
}

}  // namespace
}  // namespace crease::test
