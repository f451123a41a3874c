#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/game_process.hpp"

namespace crease::test {
namespace {

namespace fs = std::filesystem;

struct Solution {
    std::string scene;
    fs::path input;
};

// Every scene of the build list that ships a solution input file.
std::vector<Solution> solutions() {
    std::vector<Solution> out;
    const fs::path assets = CREASE_SOURCE_ASSETS;
    std::ifstream build(assets / "build.json");
    const nlohmann::json list = nlohmann::json::parse(build);
    for (const auto& s : list["scenes"]) {
        fs::path input = assets / "solutions" / (s["name"].get<std::string>() + ".json");
        if (fs::exists(input)) out.push_back({s["name"].get<std::string>(), input});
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

class StageSolution : public ::testing::TestWithParam<Solution> {};

TEST_P(StageSolution, ClearsTheStageWithAllItsStars) {
    const Solution& s = GetParam();
    const auto dataDir = fs::temp_directory_path() / ("crease-solution-" + s.scene);
    fs::remove_all(dataDir);
    GameRun run = runGame({"--headless", "--scene", s.scene, "--input", s.input.string(), "--frames",
                           std::to_string(framesFor(s.input)), "--data-dir", dataDir.string()});
    fs::remove_all(dataDir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.result["scene"], s.scene) << run.out;
    EXPECT_EQ(run.result["cleared"], true) << run.out;
    EXPECT_EQ(run.result["starPicked"], starsIn(s.scene)) << run.out;
    EXPECT_EQ(run.result["errors"], 0) << run.err;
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

TEST(ShippedContent, EveryChapterCanBeOpenedWithTheStarsTheStagesHold) {
    int stars = 0;
    for (const Solution& s : solutions()) stars += starsIn(s.scene);
    std::ifstream file(fs::path(CREASE_SOURCE_ASSETS) / "scenes/StageSelection.json");
    const nlohmann::json selection = nlohmann::json::parse(file);
    int rules = 0;
    eachComponent(selection, "UnlockerStage", [&](const nlohmann::json& c) {
        ++rules;
        const auto it = c.find("Stars");
        EXPECT_LE(it == c.end() ? 0 : it->get<int>(), stars) << c.dump();
    });
    EXPECT_GT(rules, 0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, StageSolution, ::testing::ValuesIn(solutions()),
                         [](const ::testing::TestParamInfo<Solution>& p) {
                             std::string name;
                             for (char c : p.param.scene) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace crease::test
