#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/game_process.hpp"

namespace crease::test {
namespace {

namespace fs = std::filesystem;

const fs::path assets = CREASE_SOURCE_ASSETS;

std::vector<std::string> buildListScenes() {
    std::ifstream build(assets / "build.json");
    const nlohmann::json list = nlohmann::json::parse(build);
    std::vector<std::string> names;
    for (const auto& s : list.at("scenes")) names.push_back(s.at("name").get<std::string>());
    return names;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    return read.str();
}

// A folder of its own per test and process: CTest runs the scenes side by side.
class ShippedScene : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        dataDir =
            fs::temp_directory_path() / ("crease-scene-" + GetParam() + "-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }

    fs::path dataDir;
};

// A few frames so that every component's start and first update run over the loaded scene.
TEST_P(ShippedScene, LoadsAndRunsWithoutErrors) {
    const GameRun run =
        runGame({"--headless", "--scene", GetParam(), "--frames", "10", "--data-dir", dataDir.string()}, 60);
    ASSERT_FALSE(run.timedOut);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.result["scene"], GetParam()) << run.out << run.err;
    EXPECT_EQ(run.result["errors"], 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(BuildList, ShippedScene, ::testing::ValuesIn(buildListScenes()),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                             std::string name;
                             for (char c : p.param)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// Stages are the scenes named Stage<chapter>-<number>.
bool isStage(const std::string& name) {
    static const std::regex stage("Stage[0-9]+-[0-9]+");
    return std::regex_match(name, stage);
}

// The solution runs play the stages that have a solution input; one without would drop out of
// them without a word.
TEST(ShippedContent, EveryStageHasASolution) {
    int stages = 0;
    for (const std::string& name : buildListScenes()) {
        if (!isStage(name)) continue;
        ++stages;
        EXPECT_TRUE(fs::exists(assets / "solutions" / (name + ".json"))) << name << " has no solution input";
    }
    EXPECT_GT(stages, 0);
}

// Runs the stage generator into `out` and returns its exit status (no shell is involved).
int runStageGenerator(const fs::path& out) {
    const std::string script = (assets.parent_path() / "tools" / "stagegen.py").string();
    std::vector<std::string> argv{"python3", script, "--out", out.string()};
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // The file list it prints is of no use to the test.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
        std::vector<char*> cargs;
        for (auto& a : argv) cargs.push_back(a.data());
        cargs.push_back(nullptr);
        execvp(cargs[0], cargs.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The stage scenes are written by tools/stagegen.py from the maps in assets/stages/: a hand edit
// of a scene file, or a map or generator change without a fresh run, is lost on the next run.
TEST(ShippedContent, StageScenesAreWhatTheirMapsGenerate) {
    const fs::path out = fs::temp_directory_path() / ("crease-stagegen-" + std::to_string(::getpid()));
    fs::remove_all(out);
    ASSERT_EQ(runStageGenerator(out), 0);
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        const fs::path shipped = assets / "scenes" / entry.path().filename();
        ASSERT_TRUE(fs::exists(shipped)) << shipped << " is generated but not committed";
        EXPECT_TRUE(readAll(entry.path()) == readAll(shipped))
            << shipped << " differs from its map: run python3 tools/stagegen.py";
        ++compared;
    }
    for (const std::string& name : buildListScenes()) {
        if (isStage(name)) {
            EXPECT_TRUE(fs::exists(out / (name + ".json"))) << name << " has no layout";
        }
    }
    fs::remove_all(out);
    EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace crease::test
