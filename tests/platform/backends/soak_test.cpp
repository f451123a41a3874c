#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/data_folder.hpp"
#include "platform/base/log.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/backends/presentation.hpp"
#include "platform/render/render_service.hpp"
#include "platform/base/process_state.hpp"
#include "platform/base/random.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/backends/scripted_input_source.hpp"
#include "support/game_process.hpp"

// Every scene of the build list played by seeded random input: taps, drags, swipes, several
// fingers at once, the named buttons, the keys the game reads, and presses that are never
// released. Scene loads, folds and menus then meet in orders no solution file tries; any
// crash, sanitizer report or logged error fails with the seed, the scene and the command that
// repeats it.
namespace crease::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The budget: seeds per scene and frames per run. Each run is a fraction of a second under
// the sanitizers; CREASE_SOAK_SEEDS and CREASE_SOAK_FRAMES ask for a longer local soak.
constexpr int kSeeds = 8;
constexpr int kFrames = 3000;
// Drawing every frame on the software renderer costs more, so that soak plays fewer frames;
// CREASE_SOAK_DRAWN_SEEDS and CREASE_SOAK_DRAWN_FRAMES lengthen it.
constexpr int kDrawnSeeds = 1;
constexpr int kDrawnFrames = 600;
constexpr int kWidth = 1280, kHeight = 720;  // the headless window, in input pixels

int budget(const char* variable, int fallback) {
    const char* env = std::getenv(variable);
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : fallback;
}

// Draws from the engine's raw output only, so that a seed makes the same file with every
// standard library (the distributions are not specified bit for bit).
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
    // Mostly on the window, now and then just outside it.
    json point() { return json::array({between(-20, kWidth + 20), between(-20, kHeight + 20)}); }
    template <class T, std::size_t N>
    const T& pick(const T (&options)[N]) {
        return options[below(static_cast<int>(N))];
    }

private:
    std::mt19937 engine_;
};

json touch(int id, const char* phase, const json& position) {
    return {{"id", id}, {"phase", phase}, {"position", position}};
}

// Two or three fingers going down together, then wandering and lifting (or being cancelled)
// each at its own time.
void fingers(Dice& dice, int frame, json& events) {
    const int count = dice.between(2, 3);
    for (int id = 1; id <= count; ++id) {
        json at = dice.point();
        events.push_back({{"frame", frame}, {"touches", json::array({touch(id, "began", at)})}});
        const int moves = dice.between(1, 6);
        int f = frame;
        for (int m = 0; m < moves; ++m) {
            f += dice.between(1, 4);
            at = dice.point();
            const char* phase = dice.chance(80) ? "moved" : "stationary";
            events.push_back({{"frame", f}, {"touches", json::array({touch(id, phase, at)})}});
        }
        const char* last = dice.chance(85) ? "ended" : "canceled";
        events.push_back(
            {{"frame", f + dice.between(1, 4)}, {"touches", json::array({touch(id, last, at)})}});
    }
}

json randomInput(std::uint32_t seed, int frames) {
    Dice dice(seed);
    static const char* const kButtons[] = {"Left", "Right", "Up", "Down"};
    static const char* const kKeys[] = {"r", "space", "escape", "backspace"};
    // Each seed plays at its own tempo, from a flurry of events to a pause between strokes.
    static const int kLongestGaps[] = {4, 15, 45, 120};
    const int longestGap = dice.pick(kLongestGaps);
    json events = json::array();
    for (int f = dice.between(0, 30); f < frames; f += dice.between(1, longestGap)) {
        const int roll = dice.below(100);
        const auto stroke = [&] {
            return json{{"from", dice.point()}, {"to", dice.point()}, {"frames", dice.between(1, 40)}};
        };
        if (roll < 18) {
            events.push_back({{"frame", f}, {"tap", dice.point()}});
        } else if (roll < 32) {
            events.push_back({{"frame", f}, {"drag", stroke()}});
        } else if (roll < 46) {
            json swipe = stroke();
            swipe["id"] = 0;
            events.push_back({{"frame", f}, {"swipe", swipe}});
        } else if (roll < 54) {
            fingers(dice, f, events);
        } else if (roll < 66) {
            events.push_back({{"frame", f}, {"buttons", json::array({dice.pick(kButtons)})}});
        } else if (roll < 78) {
            events.push_back({{"frame", f}, {"keys", json::array({dice.pick(kKeys)})}});
        } else if (roll < 88) {
            events.push_back({{"frame", f}, {"pointer", dice.point()}, {"press", true}});
        } else if (roll < 94) {
            events.push_back({{"frame", f}, {"release", true}});
        } else {
            events.push_back({{"frame", f}, {"pointer", dice.point()}});
        }
    }
    return {{"events", events}};
}

std::vector<std::string> buildList() {
    std::ifstream file(fs::path(CREASE_SOURCE_ASSETS) / "build.json");
    const json list = json::parse(file);
    std::vector<std::string> names;
    for (const auto& s : list["scenes"]) names.push_back(s["name"].get<std::string>());
    return names;
}

// What went wrong in a run, or empty: a sanitizer report, an abnormal end, or a step of the
// game cut short by an error (the runtime logs it and goes on, but the player lost that step).
std::string fault(const GameRun& run) {
    for (const char* mark : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
        if (run.err.find(mark) != std::string::npos) return std::string("a report of ") + mark;
    if (run.exitCode != 0) return "exit code " + std::to_string(run.exitCode);
    if (!run.result.is_object()) return "no result line";
    if (run.result["errors"] != 0) return run.result["errors"].dump() + " errors logged";
    return "";
}

class SceneSoak : public ::testing::TestWithParam<std::string> {};

TEST_P(SceneSoak, RandomInputNeverCrashesTheGame) {
    const std::string& scene = GetParam();
    const fs::path dir =
        fs::temp_directory_path() / ("crease-soak-" + scene + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const int seeds = budget("CREASE_SOAK_SEEDS", kSeeds), frames = budget("CREASE_SOAK_FRAMES", kFrames);
    for (int seed = 1; seed <= seeds; ++seed) {
        const fs::path input = dir / ("seed-" + std::to_string(seed) + ".json");
        std::ofstream(input) << randomInput(static_cast<std::uint32_t>(seed), frames).dump() << "\n";
        // Every run starts from no saves, as the command printed on a fault does.
        const fs::path data = dir / "data";
        fs::remove_all(data);
        const std::vector<std::string> args{"--headless",
                                            "--scene",
                                            scene,
                                            "--input",
                                            input.string(),
                                            "--frames",
                                            std::to_string(frames),
                                            "--seed",
                                            std::to_string(seed),
                                            "--data-dir",
                                            data.string()};
        const GameRun run = runGame(args);
        if (const std::string what = fault(run); !what.empty()) {
            std::string command = "rm -rf " + data.string() + " && " + CREASE_BINARY;
            for (const std::string& a : args) command += " " + a;
            const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
            ADD_FAILURE() << "soak fault: scene " << scene << ", seed " << seed << ": " << what
                          << "\nrepeat it with (the input file is kept):\n  " << command
                          << "\nor the whole soak of the scene:\n  CREASE_SOAK_SEEDS=" << seeds
                          << " CREASE_SOAK_FRAMES=" << frames << " "
                          << fs::path(CREASE_BINARY).parent_path().string()
                          << "/crease_tests --gtest_filter='" << test->test_suite_name() << "."
                          << test->name() << "'\n"
                          << run.err.substr(0, 6000);
            return;
        }
        fs::remove(input);
    }
    fs::remove_all(dir);
}

// The same input with every frame drawn, as a window's game draws them: a headless run draws
// only the frames a picture is asked for, so the drawing paths are played here, in this process.
TEST_P(SceneSoak, RandomInputWithEveryFrameDrawn) {
    const std::string& scene = GetParam();
    const fs::path assets = CREASE_SOURCE_ASSETS;
    const fs::path data =
        fs::temp_directory_path() / ("crease-drawn-soak-" + scene + "-" + std::to_string(getpid()));
    const int seeds = budget("CREASE_SOAK_DRAWN_SEEDS", kDrawnSeeds);
    const int frames = budget("CREASE_SOAK_DRAWN_FRAMES", kDrawnFrames);
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    for (int seed = 1; seed <= seeds; ++seed) {
        // Said before the run, so that it stands above a sanitizer's report that ends the process.
        const std::string repeat = "drawn soak: scene " + scene + ", seed " + std::to_string(seed) +
                                   "; repeat it with:\n  CREASE_SOAK_DRAWN_SEEDS=" + std::to_string(seed) +
                                   " CREASE_SOAK_DRAWN_FRAMES=" + std::to_string(frames) + " " +
                                   fs::path(CREASE_BINARY).parent_path().string() +
                                   "/crease_tests --gtest_filter='" + test->test_suite_name() + "." +
                                   test->name() + "'";
        std::cerr << repeat << std::endl;
        ProcessState::resetAll();
        Log::resetErrorCount();
        Random::seed(static_cast<std::uint32_t>(seed));
        fs::remove_all(data);
        setDataFolder(data.string());
        {
            Runtime runtime(assets, BuildList::load(assets));
            installPhysics(runtime);
            runtime.setInputSource(std::make_unique<ScriptedInputSource>(ScriptedInputSource::parse(
                randomInput(static_cast<std::uint32_t>(seed), frames), "soak seed " + std::to_string(seed))));
            installPresentation(runtime, PresentationBackend::Headless);
            runtime.requireService<RenderService>().setDrawEveryFrame(true);
            ASSERT_TRUE(runtime.loadSceneNow(*runtime.buildList().resolve(scene))) << repeat;
            for (int f = 0; f < frames && !runtime.quitRequested(); ++f) runtime.frame(1.0f / 60.0f);
        }
        setDataFolder("");
        fs::remove_all(data);
        if (Log::errorCount() != 0) {
            ADD_FAILURE() << Log::errorCount() << " errors logged; " << repeat;
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BuildList, SceneSoak, ::testing::ValuesIn(buildList()),
                         [](const ::testing::TestParamInfo<std::string>& p) {
                             std::string name;
                             for (char c : p.param)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

}  // namespace
}  // namespace crease::test
