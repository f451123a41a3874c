/*
 * Runs the game headless through runGame, with scripted input and a data directory of its own, and
 * checks that each shipped story can be read or skipped to the scene it leads to. The language
 * goes in through a saved config record, and what the player has watched is read back from the
 * stars record that the game writes. The run's JSON result supplies the final scene, the error
 * count and, on request, the labels on screen. A last test runs the story generator and compares
 * its output with the shipped assets.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "state/save_records.hpp"
#include "support/game_process.hpp"

namespace crease::test {
namespace {

namespace fs = std::filesystem;

// The scene name also finds the files: story/<scene>.<language>.txt holds the script and
// solutions/<scene>.json the input that plays it.
struct StoryRun {
    std::string scene;
    std::string language;
    std::string next;  // the scene the story leads to
    int chapter;       // recorded as watched; 0 for none
};

void PrintTo(const StoryRun& r, std::ostream* os) { *os << r.scene << "/" << r.language; }

// Reads in binary so that saves and generated files compare byte for byte. A file that cannot be
// opened gives an empty string, which the callers use as the sign that no save was written.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The script's last text as the dialogue box shows it.
std::string lastText(const StoryRun& r) {
    const std::string script =
        readText(fs::path(CREASE_SOURCE_ASSETS) / "story" / (r.scene + "." + r.language + ".txt"));
    // The match starts at the newline, so the text begins 3 characters later: with the match at 10
    // and the semicolon at 16, three characters from 13 on are taken. The script must have a T-
    // line that is not its very first.
    const std::size_t at = script.rfind("\nT-");
    std::string text = script.substr(at + 3, script.find(';', at) - at - 3);
    // The script writes a line break as a backslash and an n, while the label holds a real
    // newline. Each search resumes at the character just put in, so the loop always moves forward.
    for (std::size_t n = text.find("\\n"); n != std::string::npos; n = text.find("\\n", n))
        text.replace(n, 2, "\n");
    return text;
}

// Takes the last entry of the list, so the events must be stored in frame order.
long lastEventFrame(const fs::path& input) {
    const nlohmann::json script = nlohmann::json::parse(readText(input));
    return script["events"].back()["frame"].get<long>();
}

// Gives each case a fresh data directory holding nothing but a config record with the language,
// and removes it afterwards.
class StoryScene : public ::testing::TestWithParam<StoryRun> {
protected:
    void SetUp() override {
        // Scene, language and process id keep cases that run at the same time apart; the removal
        // below clears anything left under the same name.
        dataDir = fs::temp_directory_path() / ("crease-story-" + GetParam().scene + "-" +
                                               GetParam().language + "-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        ConfigRecord config;
        config.Language = GetParam().language;
        const std::vector<std::uint8_t> bytes = encodeSaveRecord(config);
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before the game starts.
        std::ofstream(dataDir / "config.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The name has no language in it: one solution plays both, so its frames have to suit the
        // English and the Spanish script.
        input = fs::path(CREASE_SOURCE_ASSETS) / "solutions" / (GetParam().scene + ".json");
    }
    void TearDown() override { fs::remove_all(dataDir); }
    GameRun play(std::vector<std::string> extra, long frames) {
        std::vector<std::string> args = {"--headless",           "--scene",    GetParam().scene, "--frames",
                                         std::to_string(frames), "--data-dir", dataDir.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return runGame(args);
    }
    // Chapter 0 records nothing, so there is nothing to check. A missing save counts as not
    // watched, and decoding is not tried on empty data.
    bool watched() const {
        if (GetParam().chapter == 0) return true;
        const std::string text = readText(dataDir / "starsData.dat");
        if (text.empty()) return false;
        const std::vector<std::uint8_t> bytes(text.begin(), text.end());
        const StarsDataRecord stars = decodeSaveRecord<StarsDataRecord>(bytes, "/starsData.dat");
        return stars.chapterLooked.at(static_cast<std::size_t>(GetParam().chapter));
    }
    // The texts on screen, by their words.
    static std::vector<std::string> labels(const GameRun& run) {
        std::vector<std::string> out;
        for (const auto& l : run.result.value("labels", nlohmann::json::array())) out.push_back(l["text"]);
        return out;
    }

    fs::path dataDir;
    fs::path input;
};

// The 480 frames after the last event leave time for the ending to play and for the next scene to
// load.
TEST_P(StoryScene, TheSolutionReadsTheStoryToTheNextScene) {
    GameRun run = play({"--input", input.string()}, lastEventFrame(input) + 480);
    // Stops here on a failed run, so that the checks below do not read a result which may not be
    // there.
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.result["scene"], GetParam().next) << run.out;
    EXPECT_EQ(run.result["errors"], 0) << run.err;
    EXPECT_TRUE(watched());
}

// Just before the last tap the box holds the script's last text, in the player's language.
TEST_P(StoryScene, TheLastTextIsInThePlayersLanguage) {
    // Stops 5 frames short of the last event, the tap that would close the story, so the scene
    // must still be the story's own.
    GameRun run = play({"--input", input.string(), "--labels"}, lastEventFrame(input) - 5);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.result["scene"], GetParam().scene);
    const std::vector<std::string> shown = labels(run);
    EXPECT_NE(std::find(shown.begin(), shown.end(), lastText(GetParam())), shown.end()) << run.out;
}

// Skip ends the story at once, as its end does: the Skip button in one language, Escape in the
// other; the chapter still counts as watched.
TEST_P(StoryScene, SkipLeavesAtOnceAndTheChapterCountsAsWatched) {
    const fs::path skip = dataDir / "skip.json";
    const nlohmann::json press = GetParam().language == "en"
                                     ? nlohmann::json{{"frame", 100}, {"tap", {1190, 655}}}
                                     : nlohmann::json{{"frame", 100}, {"keys", {"escape"}}};
    // The inner braces make a one-element array, because events is a list. As in SetUp, the
    // temporary stream closes before the game is started.
    std::ofstream(skip) << nlohmann::json{{"events", {press}}}.dump();
    GameRun run = play({"--input", skip.string()}, 400);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.result["scene"], GetParam().next) << run.out;
    EXPECT_EQ(run.result["errors"], 0) << run.err;
    EXPECT_TRUE(watched());
}

// EndingStory has chapter 0 because it marks no chapter as watched. Scene and language together
// make each test name unique.
INSTANTIATE_TEST_SUITE_P(Shipped, StoryScene,
                         ::testing::Values(StoryRun{"Chapter1Story", "en", "StageSelection", 1},
                                           StoryRun{"Chapter1Story", "es", "StageSelection", 1},
                                           StoryRun{"Chapter2Story", "en", "StageSelection", 2},
                                           StoryRun{"Chapter2Story", "es", "StageSelection", 2},
                                           StoryRun{"Chapter3Story", "en", "StageSelection", 3},
                                           StoryRun{"Chapter3Story", "es", "StageSelection", 3},
                                           StoryRun{"Chapter4Story", "en", "StageSelection", 4},
                                           StoryRun{"Chapter4Story", "es", "StageSelection", 4},
                                           StoryRun{"EndingStory", "en", "StageSelection", 0},
                                           StoryRun{"EndingStory", "es", "StageSelection", 0}),
                         [](const ::testing::TestParamInfo<StoryRun>& p) {
                             return p.param.scene + "_" + p.param.language;
                         });

// From the selection screen: a chapter's first opening plays its story, which leads on to the
// chapter's stage list; its story button plays it again and comes back to the cards.
struct Route {
    const char* name;
    nlohmann::json press;  // on the selection screen
    // Both routes end in StageSelection, so this label is what tells the stage list from the
    // cards.
    std::string heading;   // shown once the story is skipped
};

void PrintTo(const Route& r, std::ostream* os) { *os << r.name; }

class StoryRoute : public ::testing::TestWithParam<Route> {};

// No config record is written here, so the headings are expected in the language that the game
// starts with.
TEST_P(StoryRoute, LeadsBackWhereItCameFrom) {
    const fs::path dir = fs::temp_directory_path() /
                         ("crease-route-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // A copy, since the parameter is const and the frame still has to be added. The press falls at
    // frame 10, and Escape at 120 skips the story it opened.
    nlohmann::json press = GetParam().press;
    press["frame"] = 10;
    std::ofstream(dir / "input.json")
        << nlohmann::json{{"events", {press, {{"frame", 120}, {"keys", {"escape"}}}}}}.dump();
    GameRun run = runGame({"--headless", "--scene", "StageSelection", "--frames", "400", "--data-dir",
                           dir.string(), "--input", (dir / "input.json").string(), "--labels"});
    // The save is read before the directory goes, and the directory goes before the first
    // assertion, so a failure leaves no files behind.
    const std::string saved = readText(dir / "starsData.dat");
    fs::remove_all(dir);
    ASSERT_FALSE(saved.empty()) << "the story did not play";
    EXPECT_TRUE(decodeSaveRecord<StarsDataRecord>(std::vector<std::uint8_t>(saved.begin(), saved.end()),
                                                  "/starsData.dat")
                    .chapterLooked.at(1));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The run also began in this scene, so this alone does not prove that a story played; the save
    // above and the heading below do.
    EXPECT_EQ(run.result["scene"], "StageSelection");
    EXPECT_EQ(run.result["errors"], 0) << run.err;
    bool shown = false;
    for (const auto& l : run.result["labels"]) shown = shown || l["text"] == GetParam().heading;
    EXPECT_TRUE(shown) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, StoryRoute,
    ::testing::Values(Route{"FirstLook", {{"tap", {175, 390}}}, "Chapter 1 · The first fold"},
                      Route{"StoryButton", {{"tap", {175, 149}}}, "Choose a chapter"}),
    [](const ::testing::TestParamInfo<Route>& p) { return std::string(p.param.name); });

// The story scenes, pictures, animations and solutions are written by tools/storygen.py: a hand
// edit of one is lost at the next run, so the shipped files must be what the tool writes.
TEST(StoryContent, TheShippedStoryFilesAreFreshFromTheGenerator) {
    // The tools folder is found beside the assets folder, so the path must not end in a slash, or
    // parent_path would give the assets folder itself.
    const fs::path assets = CREASE_SOURCE_ASSETS;
    const fs::path out = fs::temp_directory_path() / ("crease-storygen-" + std::to_string(::getpid()));
    fs::remove_all(out);
    const GameRun run = runProgram(
        "python3", {(assets.parent_path() / "tools" / "storygen.py").string(), "--out", out.string()}, 60);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Counted so that a generator which succeeds but writes nothing does not pass.
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(out)) {
        if (!e.is_regular_file()) continue;
        ++files;
        // The walk covers the generator's output, so assets that it does not write are left out of
        // the comparison. One that it writes but that is not shipped reads as empty and differs.
        const fs::path shipped = assets / fs::relative(e.path(), out);
        EXPECT_EQ(readText(e.path()), readText(shipped))
            << shipped << " differs: run python3 tools/storygen.py";
    }
    fs::remove_all(out);
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace crease::test
