#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/star_system.hpp"
#include "platform/content/data_folder.hpp"
#include "platform/base/process_state.hpp"
#include "state/save_manager.hpp"
#include "support/game_process.hpp"

namespace crease::test {
namespace {

namespace fs = std::filesystem;

struct Solution {
    std::string scene;
    fs::path input;
    int buildIndex;
};

// Every scene of the build list that ships a solution input file.
std::vector<Solution> solutions() {
    std::vector<Solution> out;
    const fs::path assets = CREASE_SOURCE_ASSETS;
    std::ifstream build(assets / "build.json");
    const nlohmann::json list = nlohmann::json::parse(build);
    int index = 0;
    for (const auto& s : list["scenes"]) {
        const std::string name = s["name"].get<std::string>();
        fs::path input = assets / "solutions" / (name + ".json");
        // Story scenes ship solutions too; they are read to their end elsewhere.
        if (fs::exists(input) && !name.ends_with("Story"))
            out.push_back({s["name"].get<std::string>(), input, index});
        ++index;
    }
    return out;
}

// The stars a player can take in the scene: objects made from the star template.
int starsIn(const std::string& scene) {
    const fs::path assets = CREASE_SOURCE_ASSETS;
    std::ifstream build(assets / "build.json");
    const nlohmann::json list = nlohmann::json::parse(build);
    for (const auto& s : list["scenes"]) {
        if (s["name"] != scene) continue;
        std::ifstream file(assets / s["file"].get<std::string>());
        std::ostringstream read;
        read << file.rdbuf();
        const std::string text = read.str();
        int n = 0;
        for (std::size_t at = text.find("templates/star.json"); at != std::string::npos;
             at = text.find("templates/star.json", at + 1))
            ++n;
        return n;
    }
    return -1;
}

long framesFor(const fs::path& input) {
    std::ifstream in(input);
    const nlohmann::json script = nlohmann::json::parse(in);
    long last = 0;
    for (const auto& e : script["events"]) last = std::max(last, e["frame"].get<long>());
    return last + 600;  // time to roll home and show the result screen
}

// The best stars that the run saved for the stage, read back as the game reads them.
int savedStars(const fs::path& dataDir, int buildIndex) {
    ProcessState::resetAll();
    setDataFolder(dataDir.string());
    SaveManager::LoadStarsData();
    const int stars = StarSystem::StagesStars[buildIndex];
    setDataFolder("");
    ProcessState::resetAll();
    return stars;
}

// The stars of the last stage-cleared event in the run's analytics log, or -1.
int loggedStars(const fs::path& dataDir) {
    std::ifstream log(dataDir / "analytics.jsonl");
    int stars = -1;
    for (std::string line; std::getline(log, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event["event"] == "stageCleared") stars = event["stars"].get<int>();
    }
    return stars;
}

constexpr int starsPerStage = 3;

class StageSolution : public ::testing::TestWithParam<Solution> {
protected:
    void SetUp() override {
        // Each test and process its own folder: CTest runs the tests of one stage side by side.
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        test = test.substr(0, test.find('/'));
        dataDir = fs::temp_directory_path() /
                  ("crease-" + test + "-" + GetParam().scene + "-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }
    GameRun play(const std::vector<std::string>& input, long frames) {
        std::vector<std::string> args = {"--headless",           "--scene",    GetParam().scene, "--frames",
                                         std::to_string(frames), "--data-dir", dataDir.string()};
        args.insert(args.end(), input.begin(), input.end());
        return runGame(args);
    }

    fs::path dataDir;
};

// The result screen shows starPicked; the save and the analytics event must say the same.
TEST_P(StageSolution, ClearsTheStageWithAllThreeStars) {
    const Solution& s = GetParam();
    EXPECT_EQ(starsIn(s.scene), starsPerStage);
    GameRun run = play({"--input", s.input.string()}, framesFor(s.input));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.result["scene"], s.scene) << run.out;
    EXPECT_EQ(run.result["cleared"], true) << run.out;
    EXPECT_EQ(run.result["starPicked"], starsPerStage) << run.out;
    EXPECT_EQ(savedStars(dataDir, run.result["buildIndex"].get<int>()), starsPerStage);
    EXPECT_EQ(loggedStars(dataDir), starsPerStage);
    EXPECT_EQ(run.result["errors"], 0) << run.err;
}

// The same input gives the same state at every run, and drawing every frame changes nothing.
TEST_P(StageSolution, PlaysTheSameEveryTimeAndWithEveryFrameDrawn) {
    const Solution& s = GetParam();
    const std::vector<std::string> input = {"--input", s.input.string(), "--digest"};
    std::vector<std::string> drawn = input;
    drawn.push_back("--draw");
    std::vector<std::string> digests;
    for (const auto& args : {input, input, drawn}) {
        fs::remove_all(dataDir);
        GameRun run = play(args, framesFor(s.input) - 540);  // past the last input
        ASSERT_EQ(run.exitCode, 0) << run.err;
        digests.push_back(run.result["digest"].get<std::string>());
    }
    EXPECT_EQ(digests[1], digests[0]);
    EXPECT_EQ(digests[2], digests[0]) << "drawn";
}

// A minute of game time untouched: the slime may wait or die, but never reach the goal.
TEST_P(StageSolution, DoesNotClearWithoutInput) {
    GameRun run = play({}, 60 * 60);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.result["scene"], GetParam().scene) << run.out;
    EXPECT_EQ(run.result["cleared"], false) << run.out;
    EXPECT_EQ(loggedStars(dataDir), -1);
}

// Walks a scene file's JSON and calls `visit` on every component of the given type.
template <class F>
void eachComponent(const nlohmann::json& j, const std::string& type, F visit) {
    if (j.is_object()) {
        const auto it = j.find("type");
        if (it != j.end() && *it == type) visit(j);
        for (const auto& [key, value] : j.items()) eachComponent(value, type, visit);
    } else if (j.is_array()) {
        for (const auto& v : j) eachComponent(v, type, visit);
    }
}

// Calls `visit` on every object of a scene file's JSON that has a component of the given type.
template <class F>
void eachObjectWith(const nlohmann::json& j, const std::string& type, F visit) {
    if (j.is_object()) {
        for (const auto& c : j.value("components", nlohmann::json::array()))
            if (c.value("type", "") == type) visit(j, c);
        for (const auto& [key, value] : j.items()) eachObjectWith(value, type, visit);
    } else if (j.is_array()) {
        for (const auto& v : j) eachObjectWith(v, type, visit);
    }
}

// A chapter card's star rule must be met by the stages before the chapter (its card counts the
// chapter's stages from the StarLevelCounter's start); a card without a counter, by all stages.
TEST(ShippedContent, EveryChapterCanBeOpenedWithTheStarsOfTheStagesBeforeIt) {
    const std::vector<Solution> stages = solutions();
    std::ifstream file(fs::path(CREASE_SOURCE_ASSETS) / "scenes/StageSelection.json");
    const nlohmann::json selection = nlohmann::json::parse(file);
    int rules = 0;
    eachObjectWith(selection, "UnlockerStage", [&](const nlohmann::json& card, const nlohmann::json& rule) {
        ++rules;
        int firstStage = std::numeric_limits<int>::max();
        eachComponent(card, "StarLevelCounter", [&](const nlohmann::json& c) {
            firstStage = std::min(firstStage, c.value("start", 0));
        });
        int stars = 0;
        for (const Solution& s : stages)
            if (s.buildIndex < firstStage) stars += starsIn(s.scene);
        EXPECT_LE(rule.value("Stars", 0), stars)
            << card.value("name", "") << " opens from stage " << firstStage;
    });
    EXPECT_GT(rules, 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, StageSolution, ::testing::ValuesIn(solutions()),
                         [](const ::testing::TestParamInfo<Solution>& p) {
                             std::string name;
                             for (char c : p.param.scene)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace crease::test
