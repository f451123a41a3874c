/*
 * Damages valid input scripts in random ways and checks that the result is either refused with a
 * ContentError that names the file, or plays. Both tests take the originals in turn, mutate the
 * text and write it to a folder of their own process. The first plays the mutants directly on an
 * Input object; the second asks the loader what to expect and then holds the whole game to that
 * answer. Fixed seeds and a fixed order of originals make a failing mutant repeatable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/base/errors.hpp"
#include "platform/backends/scripted_input_source.hpp"
#include "support/game_process.hpp"
#include "support/json_mutator.hpp"

namespace crease::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The game test uses this seed plus one, so its mutants come from another sequence than those of
// the loader test.
constexpr std::uint32_t kSeed = 20261224;

struct Original {
    std::string name;  // the stage whose solution it is
    nlohmann::json script;
};

// The shipped solutions and one script that uses every kind of event.
std::vector<Original> originals() {
    std::vector<Original> out;
    // Paired with a real stage because the game test needs a scene to play it in.
    out.push_back({"Stage1-1", nlohmann::json::parse(R"({"comment": "every kind of event", "events": [
        {"frame": 2, "pointer": [100, 200], "press": true},
        {"frame": 4, "release": true, "comment": "up"},
        {"frame": 6, "tap": [300, 300]},
        {"frame": 8, "drag": {"from": [100, 100], "to": [400, 100], "frames": 5}},
        {"frame": 20, "swipe": {"from": [200, 100], "to": [200, 400], "frames": 4, "id": 1}},
        {"frame": 30, "touches": [{"id": 2, "phase": "began", "position": [10, 10]},
                                  {"id": 3, "phase": "cancelled", "position": [20, 20]}]},
        {"frame": 40, "buttons": ["Left", "Up"], "keys": ["space", "r"]}]})")});
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(CREASE_SOURCE_ASSETS) / "solutions"))
        files.push_back(e.path());
    // The order of a directory listing is unspecified. Without sorting, the same seed and index
    // could mean another script on another machine.
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        std::ifstream in(f);
        // The file name without its extension is also the scene name: "Stage2-1.json" is later
        // played with --scene Stage2-1.
        out.push_back({f.stem().string(), nlohmann::json::parse(in)});
    }
    return out;
}

JsonMutator mutator(std::uint32_t seed) {
    // Mostly near misses: button and key names in the wrong case ("left", "Space"), names that no
    // device has, misspelt fields and an empty text.
    return JsonMutator(seed, {"Jump", "left", "Space", "nokey", "hover", "frames2", "", "drags", "events"});
}

class InputMutation : public ::testing::Test {
protected:
    // Process ids are reused, so a folder of the same name may remain from an earlier run.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("crease-input-mutation-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(int index, const std::string& text) const {
        const fs::path file = dir_ / ("mutant-" + std::to_string(index) + ".json");
        // Binary mode keeps the mutant's bytes as they are, and the temporary stream has closed
        // the file when the path is returned.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // Gives what is needed to find the mutant again, with the text cut to 200 characters because a
    // whole solution would flood the log.
    static std::string describe(int index, std::uint32_t seed, const JsonMutator::Mutation& m,
                                const Original& o) {
        return "mutant " + std::to_string(index) + " (" + m.kind + ", seed " + std::to_string(seed) +
               ") of " + o.name + ": " + m.text.substr(0, 200);
    }

    fs::path dir_;
};

// Every mutant either stops at load with an error that begins with its file's name, or loads
// and plays to its last frame. Any other exception, a crash or a hang fails the test.
TEST_F(InputMutation, EveryMutantIsRefusedNamingItsFileOrPlays) {
    constexpr int kMutants = 1000;
    const std::vector<Original> scripts = originals();
    JsonMutator mutate = mutator(kSeed);
    std::map<std::string, std::pair<int, int>> outcomes;  // kind: played, refused
    for (int i = 0; i < kMutants; ++i) {
        const Original& o = scripts[static_cast<std::size_t>(i) % scripts.size()];
        // Starts from the untouched original, so damage does not add up from one mutant to the
        // next.
        const JsonMutator::Mutation m = mutate.mutate(o.script.dump());
        const fs::path file = write(i, m.text);
        try {
            ScriptedInputSource source = ScriptedInputSource::load(file);
            Input input;
            // A mutated frame number can be huge, so the frame by frame part stops at 2000.
            const long steps = std::min(source.lastFrame(), 2000L);
            for (long f = 0; f <= steps; ++f) {
                input.beginFrame();
                source.poll(input, f);
            }
            // Jumps straight to the end of a long script. One that ends at frame 5000 is polled
            // from 0 to 2000 and then at 5000; one that ends at 45 is polled at 45 a second time.
            input.beginFrame();
            source.poll(input, source.lastFrame());
            ++outcomes[m.kind].first;
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), StartsWith(file.string() + ": ")) << describe(i, kSeed, m, o);
            ++outcomes[m.kind].second;
        } catch (const std::exception& e) {
            // Recorded without leaving the loop, so the remaining mutants are still tried.
            ADD_FAILURE() << describe(i, kSeed, m, o) << "\n  threw: " << e.what();
        }
        fs::remove(file);
    }
    std::cout << kMutants << " input mutants, seed " << kSeed << ":";
    for (const auto& [kind, n] : outcomes)
        std::cout << " " << kind << " " << n.first << " played/" << n.second << " refused;";
    std::cout << "\n";
}

// The same through the game: a mutant that loads plays its stage without an error, one that
// does not stops the game with the file named and nothing on standard output.
TEST_F(InputMutation, MutantsPlayInTheGameOrStopItNamingTheFile) {
    constexpr int kPlayed = 8, kRefused = 4;
    const std::uint32_t seed = kSeed + 1;
    const std::vector<Original> scripts = originals();
    JsonMutator mutate = mutator(seed);
    int played = 0, refused = 0;
    for (int i = 0; played < kPlayed || refused < kRefused; ++i) {
        // Ends the search if one of the two outcomes hardly occurs; the loop condition alone would
        // go on looking.
        ASSERT_LT(i, 1000) << "too few mutants of each outcome";
        const Original& o = scripts[static_cast<std::size_t>(i) % scripts.size()];
        const JsonMutator::Mutation m = mutate.mutate(o.script.dump());
        const fs::path file = write(i, m.text);
        bool loads = true;
        try {
            // Loading here predicts what the game must do with the same file.
            ScriptedInputSource::load(file);
        } catch (const ContentError&) {
            loads = false;
        }
        // Counts and compares in one step. The first eight mutants that load see 0 to 7 and are
        // played; the ninth sees 8 and is skipped, which saves starting the game when that outcome
        // has been tried enough.
        if (loads ? played++ >= kPlayed : refused++ >= kRefused) continue;
        GameRun run = runGame({"--headless", "--scene", o.name, "--input", file.string(), "--frames", "240",
                               "--data-dir", (dir_ / "data").string()});
        if (loads) {
            EXPECT_EQ(run.exitCode, 0) << describe(i, seed, m, o) << "\n" << run.err;
            // A result without the field yields -1, so a missing error count fails too.
            EXPECT_EQ(run.result.value("errors", -1), 0) << describe(i, seed, m, o) << "\n" << run.err;
        } else {
            EXPECT_EQ(run.exitCode, 1) << describe(i, seed, m, o);
            // The game puts its own name before the loader's message, hence a search for the
            // joined text.
            EXPECT_THAT(run.err, HasSubstr("crease: " + file.string() + ": ")) << describe(i, seed, m, o);
            EXPECT_TRUE(run.out.empty()) << describe(i, seed, m, o);
        }
    }
}

}  // namespace
}  // namespace crease::test
