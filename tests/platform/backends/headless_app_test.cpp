/*
 * Runs the game by its command line through runGame and judges it by exit code, standard output
 * and standard error. Successful headless runs are read from the JSON result, refused ones from
 * the error text and an empty standard output. Tests that need scripts or save data write them to
 * a temporary folder, pass the paths as options and remove the folder at the end. The display test
 * changes environment variables instead, and a scope object puts them back.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "state/save_records.hpp"
#include "support/game_process.hpp"

namespace crease::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(HeadlessApp, RunsAStartSceneAndReportsOneJsonLine) {
    GameRun run = runGame({"--headless", "--scene", "0", "--frames", "10"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
    // Checked before the lookups: asking by name throws on JSON that is neither an object nor
    // null, and the output is more useful in the failure message.
    ASSERT_TRUE(run.result.is_object()) << run.out;
    EXPECT_EQ(run.result["scene"], "MainMenu");
    EXPECT_EQ(run.result["buildIndex"], 0);
    EXPECT_EQ(run.result["frames"], 10);
    EXPECT_EQ(run.result["timeScale"], 1.0);
    EXPECT_EQ(run.result["paused"], false);
    EXPECT_EQ(run.result["cleared"], false);
    EXPECT_EQ(run.result["starPicked"], 0);
    EXPECT_EQ(run.result["errors"], 0);
}

TEST(HeadlessApp, SceneByNameWithInputAndDataFolder) {
    auto dir = std::filesystem::temp_directory_path() / "crease-headless-test";
    // Clears what an interrupted earlier run may have left, so that old save data cannot influence
    // this one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // The temporary stream closes the file at the end of the statement, before the game opens it.
    // Both events, at frames 1 and 3, lie within the five frames played.
    std::ofstream(dir / "input.json")
        << R"({"events": [{"frame": 1, "tap": [10, 10]}, {"frame": 3, "keys": ["r"]}]})";
    GameRun run = runGame({"--headless", "--scene", "RuntimeCheck", "--input", (dir / "input.json").string(),
                           "--frames", "5", "--seed", "7", "--data-dir", (dir / "data").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.result["scene"], "RuntimeCheck");
    EXPECT_EQ(run.result["frames"], 5);
    std::filesystem::remove_all(dir);
}

TEST(HeadlessApp, DebugLinesShowOnlyWhenVerbose) {
    // The launch in this solution writes the launched slime's velocity as a debug line.
    const std::string solution = std::string(CREASE_SOURCE_ASSETS) + "/solutions/Stage2-1.json";
    // Matches a line that consists of a bracketed pair, such as "(3.5, -0.2)". A pair with other
    // text before it on the line does not match, so ordinary messages with coordinates are not
    // taken for the velocity.
    const std::regex velocity(R"((^|\n)\(-?[0-9.]+, -?[0-9.]+\)\n)");
    for (bool verbose : {false, true}) {
        std::vector<std::string> args = {"--headless", "--scene",  "Stage2-1", "--input",
                                         solution,     "--frames", "60"};
        if (verbose) args.push_back("--verbose");
        GameRun run = runGame(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // Comparing with the flag checks both directions: the line must be absent in the first run
        // and present in the second.
        EXPECT_EQ(std::regex_search(run.err, velocity), verbose) << run.err;
    }
    EXPECT_THAT(runGame({"--help"}).out, HasSubstr("--verbose"));
}

TEST(HeadlessApp, LabelsListTheTextsOnScreenSoThatAScriptCanPressOne) {
    // A player who has chosen a language: no first-start panel over the menu.
    auto dir = std::filesystem::temp_directory_path() / "crease-labels-test";
    // Unlike the input test, the folder is not cleared first, but config.dat is written anew here.
    std::filesystem::create_directories(dir / "data");
    // Written with the game's own encoder and in binary mode, so the bytes on disk are exactly the
    // encoded record.
    const std::vector<std::uint8_t> config = encodeSaveRecord(ConfigRecord{});
    std::ofstream(dir / "data" / "config.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(config.data()), static_cast<std::streamsize>(config.size()));
    const std::string data = (dir / "data").string();
    GameRun plain = runGame({"--headless", "--scene", "MainMenu", "--frames", "3", "--data-dir", data});
    EXPECT_FALSE(plain.result.contains("labels"));
    GameRun run =
        runGame({"--headless", "--scene", "MainMenu", "--frames", "3", "--labels", "--data-dir", data});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Stays null unless a label reads "Chapters", so the object check after the loop also tells
    // that the button is missing.
    nlohmann::json chapters;
    for (const auto& l : run.result["labels"]) {
        if (l["text"] == "Crease") {
            EXPECT_FALSE(l["interactable"].get<bool>());
        }
        if (l["text"] == "Chapters") chapters = l;
    }
    ASSERT_TRUE(chapters.is_object()) << run.out;
    EXPECT_TRUE(chapters["interactable"].get<bool>());
    const auto rect = chapters["rect"].get<std::vector<float>>();
    ASSERT_EQ(rect.size(), 4u);
    EXPECT_GT(rect[2], 0);
    EXPECT_GT(rect[3], 0);
    EXPECT_LT(rect[1], 360) << "y grows upwards: the button lies in the lower half";

    // The rectangle is x, y, width and height from its lower left corner, so [500, 200, 280, 60]
    // would give the centre (640, 230). The tap uses the same coordinates as the labels, so no
    // conversion is needed.
    const float x = rect[0] + rect[2] / 2, y = rect[1] + rect[3] / 2;
    // In this notation a list of pairs that start with a string becomes an object and other lists
    // become arrays: one more pair of braces makes "events" an array of one event. The tap at
    // frame 2 leaves three frames for the change of scene.
    std::ofstream(dir / "input.json") << nlohmann::json{{"events", {{{"frame", 2}, {"tap", {x, y}}}}}}.dump();
    GameRun pressed = runGame({"--headless", "--scene", "MainMenu", "--frames", "6", "--input",
                               (dir / "input.json").string(), "--data-dir", data});
    EXPECT_EQ(pressed.result["scene"], "StageSelection") << pressed.err;
    std::filesystem::remove_all(dir);
}

// The label is kept across loads, so a stage reached from the menu still shows it.
TEST(HeadlessApp, TheFrameRateShowsWithShowFpsAndF3TogglesIt) {
    // Counts the labels that start with "FPS: ". The search with rfind from position 0 can match
    // at the very start alone, so it serves as a prefix test.
    auto fpsLabels = [](const GameRun& run) {
        int n = 0;
        for (const auto& l : run.result["labels"])
            if (l["text"].get<std::string>().rfind("FPS: ", 0) == 0) {
                EXPECT_THAT(l["text"].get<std::string>(), ::testing::AnyOf("FPS: 60", "FPS: 59"));
                ++n;
            }
        return n;
    };
    auto dir = std::filesystem::temp_directory_path() / "crease-fps-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "f3.json") << nlohmann::json{{"events", {{{"frame", 2}, {"keys", {"f3"}}}}}}.dump();
    const std::string f3 = (dir / "f3.json").string();
    struct Case {
        std::vector<std::string> more;
        int shown;
    };
    // F3 flips whatever the option chose: hidden becomes shown (1), and shown by --show-fps
    // becomes hidden (0). The first two cases fix the starting states that the other two flip.
    for (const Case& c : {Case{{}, 0}, Case{{"--show-fps"}, 1}, Case{{"--input", f3}, 1},
                          Case{{"--show-fps", "--input", f3}, 0}}) {
        std::vector<std::string> args{"--headless", "--scene", "Stage1-1", "--frames", "30", "--labels"};
        // The stage, the frame count and --labels are common to the four cases, so a difference in
        // the count comes from the added options.
        args.insert(args.end(), c.more.begin(), c.more.end());
        GameRun run = runGame(args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(fpsLabels(run), c.shown) << ::testing::PrintToString(c.more);
        EXPECT_EQ(run.result["errors"], 0) << run.err;
    }
    std::filesystem::remove_all(dir);
    EXPECT_THAT(runGame({"--help"}).out, HasSubstr("--show-fps"));
}

TEST(HeadlessApp, RefusesBadCommandLines) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The last case names a folder that exists. Opening a folder as a file can succeed on Linux
    // and fail at the first read, so a plain check that the file opened would not catch it.
    const Case cases[] = {
        {{"--headless", "--scene", "Nowhere"}, "no scene 'Nowhere'"},
        {{"--headless", "--frames", "0"}, "--frames"},
        {{"--headless", "--input", "/nonexistent/input.json"}, "input.json"},
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "--scene"}, "--scene needs a value"},
        {{"--headless", "--input", CREASE_TEST_FIXTURES "/platform/fixtures"},
         "fixtures: is a folder, not an input file"},
    };
    for (const Case& c : cases) {
        GameRun run = runGame(c.args);
        EXPECT_NE(run.exitCode, 0) << c.says;
        EXPECT_THAT(run.err, HasSubstr(c.says));
        // These are fragments of the C++ library's and the JSON library's own messages. The player
        // should get the game's wording, not an exception text passed through.
        EXPECT_THAT(run.err, Not(HasSubstr("basic_filebuf")));
        EXPECT_THAT(run.err, Not(HasSubstr("json.exception")));
        // Standard output is kept for the result, so a script that reads it cannot mistake an
        // error for one.
        EXPECT_TRUE(run.out.empty()) << c.says;
    }
}

TEST(HeadlessApp, AnEmptyOptionValueIsAUsageError) {
    // An empty --data-dir once ran on the player's own data folder.
    for (const char* option :
         {"--scene", "--input", "--frames", "--screenshot", "--data-dir", "--assets", "--seed"}) {
        // The tested option comes last. For "--frames" that makes it appear twice, first with 1
        // and then empty, and the valid first value must not hide the empty second one.
        GameRun run = runGame({"--headless", "--frames", "1", option, ""});
        // A usage error exits with 2, which a caller can tell from the 1 of a game that could not
        // open a display.
        EXPECT_EQ(run.exitCode, 2) << option;
        EXPECT_THAT(run.err, HasSubstr(std::string(option) + " needs a value"));
        EXPECT_THAT(run.err, HasSubstr("Usage: crease"));
        EXPECT_TRUE(run.out.empty()) << option;
    }
}

// Sets or clears environment variables for one scope.
class ScopedEnv {
public:
    // Saves the present state before changing it; a null value removes the variable. The old value
    // is copied into a string because the pointer from getenv may become invalid once the
    // environment changes.
    void set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old != nullptr, old ? old : ""});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Restores in reverse, which matters when a name was set twice. In the display test
    // SDL_VIDEODRIVER is saved first with its original state and later as unset; going backwards
    // ends with the original, going forwards would end with it unset.
    ~ScopedEnv() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            if (it->had)
                setenv(it->name, it->value.c_str(), 1);
            else
                unsetenv(it->name);
    }

private:
    struct Saved {
        // Kept as a pointer, so the name must outlive this object; the callers pass string
        // literals.
        const char* name;
        // Tells a variable that was unset from one that was set to an empty text.
        bool had;
        std::string value;
    };
    std::vector<Saved> saved_;
};

TEST(DesktopApp, WithoutADisplayTheWindowedGameSaysSoAndFails) {
    // The process id keeps test processes that run at the same time out of each other's data.
    const auto data =
        std::filesystem::temp_directory_path() / ("crease-no-display-" + std::to_string(::getpid()));
    ScopedEnv env;
    env.set("DISPLAY", nullptr);
    env.set("WAYLAND_DISPLAY", nullptr);
    // Cleared as well, since a driver named in the developer's shell would otherwise decide the
    // outcome.
    env.set("SDL_VIDEODRIVER", nullptr);
    GameRun run = runGame({"--frames", "5", "--data-dir", data.string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_THAT(run.err, HasSubstr("crease: no display"));
    // Asked for by name, the driver that draws nowhere is the developer's choice.
    env.set("SDL_VIDEODRIVER", "offscreen");
    GameRun offscreen = runGame({"--frames", "5", "--data-dir", data.string()});
    EXPECT_EQ(offscreen.exitCode, 0) << offscreen.err;
    std::filesystem::remove_all(data);
}

TEST(HeadlessApp, HelpAndVersion) {
    GameRun help = runGame({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.out, HasSubstr("--headless"));
    GameRun version = runGame({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_THAT(version.out, HasSubstr("crease " CREASE_VERSION));
}

}  // namespace
}  // namespace crease::test
