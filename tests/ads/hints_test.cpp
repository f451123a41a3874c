// Stage hints: the row of arrows, the hint button, the unlock kept in mobile.dat, and the
// shipped stages' hints against their solutions.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/hint_script.hpp"
#include "ads/hint_stages.hpp"
#include "core/time_manager.hpp"
#include "platform/base/errors.hpp"
#include "platform/objects/transform.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "state/save_manager.hpp"
#include "support/screen_fixture.hpp"

namespace crease::test {
namespace {

namespace fs = std::filesystem;

// Scene lookups go through find, which throws with the missing path, so a renamed object fails the
// test by name instead of being dereferenced as null.
class Hints : public ScreenFixture {
protected:
    HintStages& hints() { return find("/Stage").requireComponent<HintStages>(); }
    GameObject& find(const std::string& path) {
        GameObject* o = runtime->activeScene().find(path);
        if (o == nullptr) throw std::runtime_error("no " + path);
        return *o;
    }
};

TEST_F(Hints, ArrowsFollowTheLettersAndTheRowWidensAndHides) {
    struct Case {
        const char* directions;
        std::vector<float> rotations;
        float width;
    };
    // Each arrow adds 53 to a base width of 20: two letters give 20 + 2 * 53 = 126, four give 232.
    // Only lower-case u, d and r turn an arrow; l and anything unknown, capitals included, still
    // get an arrow but leave it at 0.
    const Case cases[] = {
        {"udrl", {270, 90, 180, 0}, 232},
        {"", {}, 20},
        {"RL", {0, 0}, 126},
        {"lx?d", {0, 0, 0, 90}, 232},
    };
    GameObject& canvas = object("Canvas");
    canvas.addComponent<Canvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.directions);
        GameObject& row = object("Row", &canvas);
        auto& rect = row.addComponent<RectTransform>();
        // The starting width matches no expected one, so a row that is never resized fails; the
        // height of 70 must survive.
        rect.sizeDelta = {500, 70};
        auto& script = row.addComponent<HintScript>();
        script.Arrows = runtime->content().loadTemplate("templates/hint_arrow.json");
        // The template and letters go in before the first frame, because that frame is when the
        // row gets built.
        script.directions = c.directions;
        frames(1);
        ASSERT_EQ(row.children().size(), c.rotations.size());
        for (std::size_t i = 0; i < c.rotations.size(); ++i) {
            // Brings a negative angle into the range from 0 to 360 before comparing: -90 becomes
            // 270.
            const float r = std::fmod(row.children()[i]->transform().rotation() + 360.0f, 360.0f);
            EXPECT_NEAR(r, c.rotations[i], 1e-3f) << "arrow " << i;
        }
        EXPECT_EQ(rect.sizeDelta.x, c.width);
        EXPECT_EQ(rect.sizeDelta.y, 70) << "the height stays";
        EXPECT_FALSE(row.activeSelf()) << "built hidden";
        // The frame after destroy lets the old row go before the next case puts another one under
        // the same canvas.
        row.destroy();
        frames(1);
    }
}

TEST_F(Hints, TheButtonShowsAnUnlockedHintAndOffersALockedOne) {
    load("Stage1-3");
    GameObject& offer = find("/Stage/HUD/Hint Offer");
    GameObject& row = find("/Hint/Hint Row");
    EXPECT_EQ(row.children().size(), 2u) << "built at the start, locked or not";

    find("/Stage/HUD/Hint").requireComponent<Button>().click();
    frames(1);
    EXPECT_TRUE(offer.activeSelf());
    EXPECT_FALSE(row.activeSelf());
    EXPECT_TRUE(TimeManager::paused);
    EXPECT_EQ(Clock::timeScale(), 0);
    click("Close");
    EXPECT_FALSE(offer.activeSelf());
    EXPECT_FALSE(TimeManager::paused);

    // Sets the flag in memory only, at the index of the loaded stage, so the same button now takes
    // the other branch without anything being saved.
    HintStages::StagesHint[3] = true;
    find("/Stage/HUD/Hint").requireComponent<Button>().click();
    frames(1);
    EXPECT_TRUE(row.activeSelf());
    EXPECT_FALSE(offer.activeSelf());
    EXPECT_FALSE(TimeManager::paused) << "a shown hint does not pause";
    EXPECT_TRUE(HintStages::shownThisRun[3]);

    find("/Sheet/Goal/Result").setActive(true);  // cleared after the hint: a helped clear
    frames(2);
    // The log holds one JSON object per line, and the clear is expected to be the newest, so only
    // the last line is kept. A log that is absent leaves it empty and stops at the assert before
    // parsing.
    std::ifstream log(folder_ / "analytics.jsonl");
    std::string line, last;
    while (std::getline(log, line)) last = line;
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(nlohmann::json::parse(last)["hintShown"], true);
    EXPECT_EQ(Log::errorCount(), 0) << (logLines.empty() ? "" : logLines.back());
}

TEST_F(Hints, AnUnlockIsForOneStageOnlyAndOutlivesARestart) {
    HintStages::UnlockHint(7);
    // With the flags wiped from memory, index 7 can only come back from the file. No save is
    // called here, so UnlockHint has to write it itself.
    HintStages::StagesHint.fill(false);  // a new run starts with nothing unlocked
    ASSERT_TRUE(SaveManager::LoadMobileData());
    for (int i = 0; i < static_cast<int>(HintStages::StagesHint.size()); ++i)
        EXPECT_EQ(HintStages::StagesHint[i], i == 7) << i;
    EXPECT_THROW(HintStages::UnlockHint(512), IndexOutOfRange);
    EXPECT_THROW(HintStages::UnlockHint(-1), IndexOutOfRange);
}

// The folds an input script makes, in order: named buttons, and swipes or drags of 100 pixels
// or more by their main direction (y grows upwards).
std::string foldsOf(const nlohmann::json& script) {
    constexpr float kFoldPixels = 100;
    std::string folds;
    // The script is const, and indexing a const JSON object by an absent key is undefined, so
    // "events" must exist and the optional keys are tested with contains first.
    for (const auto& e : script["events"]) {
        if (e.contains("buttons"))
            for (const auto& b : e["buttons"]) {
                const std::string name = b.get<std::string>();
                // Any name other than Up, Down or Left counts as right.
                folds += name == "Up" ? 'u' : name == "Down" ? 'd' : name == "Left" ? 'l' : 'r';
            }
        for (const char* stroke : {"swipe", "drag"}) {
            if (!e.contains(stroke)) continue;
            const float dx = e[stroke]["to"][0].get<float>() - e[stroke]["from"][0].get<float>();
            const float dy = e[stroke]["to"][1].get<float>() - e[stroke]["from"][1].get<float>();
            // The longer axis alone decides: a stroke of 99 by 60 pixels is no fold, one of
            // exactly 100 is.
            if (std::max(std::fabs(dx), std::fabs(dy)) < kFoldPixels) continue;
            // Equal distances count as horizontal. From (400, 300) to (250, 340), dx is -150 and
            // dy is 40, which gives 'l'.
            folds += std::fabs(dx) >= std::fabs(dy) ? (dx < 0 ? 'l' : 'r') : (dy < 0 ? 'd' : 'u');
        }
    }
    return folds;
}

nlohmann::json readJson(const fs::path& file) {
    // A file that cannot be opened reads as empty input, on which parse throws, so the test fails
    // rather than comparing nothing.
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

TEST(ShippedHints, EveryStageHintIsTheFoldsOfItsSolution) {
    const fs::path assets = CREASE_SOURCE_ASSETS;
    const BuildList list = BuildList::load(assets);
    // Hints are indexed by build index, so the list may be as long as the array but no longer.
    EXPECT_LE(list.entries().size(), HintStages::StagesHint.size()) << "build indexes reach past the hints";
    int stages = 0;
    for (const BuildList::Entry& entry : list.entries()) {
        const fs::path solution = assets / "solutions" / (entry.name + ".json");
        // Story scenes ship solutions too; only stages have a hint.
        if (!fs::exists(solution) || !entry.name.starts_with("Stage")) continue;
        // Counted so that the test cannot pass by skipping every entry, for example when the
        // solutions folder is not found.
        ++stages;
        const nlohmann::json scene = readJson(assets / entry.file);
        // Points into scene, which outlives it within this pass. The loops below must keep
        // iterating by reference, since the address of a copy would dangle.
        const nlohmann::json* script = nullptr;
        for (const auto& o : scene["objects"])
            if (o.value("name", "") == "Hint")
                for (const auto& c : o["children"][0]["components"])
                    if (c["type"] == "HintScript") script = &c;
        ASSERT_NE(script, nullptr) << entry.name << " has no hint";
        // Order, count and letter case must all match: an Up button followed by a swipe to the
        // right needs exactly "ur".
        EXPECT_EQ((*script)["directions"].get<std::string>(), foldsOf(readJson(solution))) << entry.name;
    }
    EXPECT_GT(stages, 0);
}

}  // namespace
}  // namespace crease::test
