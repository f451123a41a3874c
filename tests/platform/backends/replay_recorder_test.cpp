/*
 * Checks that recorded input can bring a stage back to an earlier state and can be kept and
 * replayed from files. The fixture wraps a scripted source in a ReplayRecorder and then loads the
 * stage, so the recorder stands between the script and the game. Its tests advance the frames and
 * look at the slime, the clock's undo hold or the attempt files. The last test goes through the
 * command line instead: it records a run, edits the file and compares what the replay reports.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/goal_script.hpp"
#include "core/star_system.hpp"
#include "platform/backends/replay_recorder.hpp"
#include "platform/backends/scripted_input_source.hpp"
#include "platform/base/process_state.hpp"
#include "support/game_fixture.hpp"
#include "support/game_process.hpp"

namespace crease::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Stage 1-4 clears with a fold to the right at frame 40 and one down at frame 420.
class StageReplay : public GameFixture {
protected:
    static std::vector<BuildList::Entry> scenes() {
        // The position in this list is the index for loadSceneNow, so 1 is the stage and 0 the
        // menu.
        return {{"MainMenu", "scenes/MainMenu.json"}, {"Stage1-4", "scenes/Stage1-4.json"}};
    }
    StageReplay() : GameFixture(scenes()) {}

    ReplayRecorder& record(const json& script) {
        // The digest is 0 for whatever state the game is in, and each scene counts as a stage. No
        // callback is given for a replay that does not reproduce.
        ReplayHooks hooks{.digest = [](Runtime&) { return std::uint64_t{0}; },
                          .isStage = [](Runtime&) { return true; },
                          .cleared = [] { return static_cast<bool>(GoalScript::cleared); },
                          .notReproduced = {}};
        // Installed before the scene is loaded, so the recorder is in place when the stage's first
        // frame runs.
        ReplayRecorder& r = ReplayRecorder::install(
            *runtime, std::make_unique<ScriptedInputSource>(ScriptedInputSource::parse(script, "test")),
            std::move(hooks), 1);
        r.keepAttemptsIn(folder_ / "replays");
        EXPECT_TRUE(runtime->loadSceneNow(1));
        return r;
    }
    Vec3 slime() { return runtime->activeScene().find("Slime")->transform().position(); }
};

// Backspace, Z, a gamepad's Y and the HUD's undo control (under the hint button) all undo.
TEST_F(StageReplay, UndoPlaysTheStageAgainUpToTheFoldAndWaitsForThePlayer) {
    const char* undos[] = {R"("keys": ["backspace"])", R"("keys": ["z"])", R"("keys": ["gamepad y"])",
                           R"("tap": [1210, 440])"};
    for (const char* undo : undos) {
        SCOPED_TRACE(undo);
        // A fresh process state and runtime for each way to undo, so that folds, stars and the
        // cleared flag of the last round do not carry over.
        ProcessState::resetAll();
        // Destroyed explicitly first: the assignment alone would build the new runtime while the
        // old one still existed.
        runtime.reset();
        runtime = std::make_unique<Runtime>(CREASE_SOURCE_ASSETS, BuildList(scenes()));
        installPhysics(*runtime);
        installPresentation(*runtime, PresentationBackend::Headless);
        // The undo text is a complete JSON member and is spliced into the event of frame 470,
        // between the fold to be undone and its repetition at 560.
        ReplayRecorder& recorder = record(json::parse(std::string(R"({"events": [
            {"frame": 40, "buttons": ["Right"]}, {"frame": 420, "buttons": ["Down"]},
            {"frame": 470, )") + undo + R"(}, {"frame": 560, "buttons": ["Down"]}]})"));
        // Runs frames 0 to 419, so the position is taken just before the fold of frame 420.
        frames(420);
        const Vec3 beforeFold = slime();
        // Goes up to frame 469: the fold has moved the slime, and the undo has not been read yet.
        frames(50);
        ASSERT_NE(slime().y, beforeFold.y);
        EXPECT_EQ(recorder.undoableFolds(), 2u);
        frames(10);
        // Of the two folds the one to the right at frame 40 remains, so the undo took back just
        // the latest.
        EXPECT_EQ(recorder.undoableFolds(), 1u);
        EXPECT_EQ(slime().x, beforeFold.x);
        EXPECT_EQ(slime().y, beforeFold.y);
        // Held until the player acts: the slime stays put.
        EXPECT_TRUE(Clock::isHeld(Clock::Hold::Undo));
        // The script has now run 540 frames (420 + 50 + 10 + 60), still short of the fold at 560,
        // so nothing may release the hold.
        frames(60);
        EXPECT_EQ(slime().y, beforeFold.y);
        frames(600);  // the fold down again at frame 560 of the player's input
        EXPECT_FALSE(Clock::isHeld(Clock::Hold::Undo));
        EXPECT_TRUE(GoalScript::cleared);
        EXPECT_EQ(StarSystem::starPicked, 3);
        // The message is evaluated on failure alone, when there is at least one line to index.
        EXPECT_TRUE(logLines.empty()) << logLines[0];
    }
}

TEST_F(StageReplay, WithoutAFoldUndoChangesNothing) {
    record(json::parse(R"({"events": [{"frame": 20, "keys": ["z"]}]})"));
    frames(30);
    // A replay would have started the stage's frame count anew; 30 shows that the stage simply ran
    // on.
    EXPECT_EQ(runtime->sceneFrames(), 30);
    EXPECT_FALSE(Clock::isHeld(Clock::Hold::Undo));
}

// Every restart ends an attempt; only the last few stay, each a valid input file.
TEST_F(StageReplay, KeepsTheLastAttemptsOfAStage) {
    ReplayRecorder& recorder = record(json::parse(R"({"events": [{"frame": 5, "buttons": ["Right"]}]})"));
    for (int attempt = 0; attempt < 7; ++attempt) {
        // record() has already loaded the stage for the first attempt, so the loop restarts it six
        // times for seven attempts.
        if (attempt > 0) {
            ASSERT_TRUE(runtime->loadSceneNow(1));
        }
        frames(10);
    }
    // No restart follows the seventh attempt, so it has to be ended here before the files are
    // counted.
    recorder.finish();
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(folder_ / "replays" / "Stage1-4"))
        kept.push_back(e.path().filename().string());
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), ReplayRecorder::kKeptAttempts);
    // Five of the seven remain, numbers 3 to 7. The padding with zeros makes the sorted names
    // follow the order of the attempts.
    EXPECT_EQ(kept.front(), "attempt-000003.json");
    EXPECT_EQ(kept.back(), "attempt-000007.json");
    const ScriptedInputSource last =
        ScriptedInputSource::load(folder_ / "replays" / "Stage1-4" / kept.back());
    EXPECT_EQ(last.replay()["scene"], "Stage1-4");
    EXPECT_EQ(last.replay()["frames"], 10);
}

struct Tamper {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*change)(json&);
    const char* why;  // empty: it still plays as recorded
};

// A clear recorded with --record plays back as it was; a replay of a changed stage, or one
// that ends elsewhere, says so.
TEST(Replay, ARecordedRunPlaysBackAndTellsWhenItDoesNot) {
    const fs::path dir = fs::temp_directory_path() / ("crease-replay-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path recorded = dir / "clear.json";
    const GameRun first =
        runGame({"--headless", "--scene", "Stage1-3", "--input",
                 std::string(CREASE_SOURCE_ASSETS) + "/solutions/Stage1-3.json", "--frames", "700",
                 "--data-dir", (dir / "data").string(), "--record", recorded.string(), "--digest"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(first.result["cleared"]);
    // The edits reach two different checks: a stage hash that no longer fits is reported as a
    // changed stage, a missing last event as a run that ends in another state.
    const Tamper cases[] = {
        {"as recorded", [](json&) {}, ""},
        {"another stage file", [](json& j) { j["replay"]["stageHash"] = "0000000000000000"; }, "changed"},
        {"a fold left out", [](json& j) { j["events"].erase(j["events"].size() - 1); }, "another state"},
    };
    for (const Tamper& c : cases) {
        // Read anew for each case, so that one edit does not remain for the next.
        std::ifstream in(recorded);
        json replay = json::parse(in);
        c.change(replay);
        const fs::path file = dir / "replay.json";
        std::ofstream(file) << replay.dump();
        const GameRun run = runGame(
            {"--headless", "--replay", file.string(), "--data-dir", (dir / "data").string(), "--digest"});
        // A replay that differs is still a successful run; the difference is told in the result,
        // not by the exit code.
        ASSERT_EQ(run.exitCode, 0) << c.what << run.err;
        // No --frames is passed to the replay, so the length of 700 has to come from the
        // recording.
        EXPECT_EQ(run.result["frames"], 700) << c.what;
        EXPECT_EQ(run.result["replay"]["reproduced"], std::string(c.why).empty()) << c.what << run.out;
        // Searching for an empty text succeeds at position 0, so this line asks nothing of the
        // unedited case.
        EXPECT_NE(run.result["replay"]["why"].get<std::string>().find(c.why), std::string::npos) << c.what;
        if (std::string(c.why).empty())
            EXPECT_EQ(run.result["digest"], first.result["digest"]);
        else
            EXPECT_FALSE(run.result["notices"].empty()) << c.what;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace crease::test
