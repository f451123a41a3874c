/*
 * Damages the game's JSON content one file at a time and runs the real game on each result in a
 * process of its own. ContentCopy makes a private copy of the assets and works out which scene to
 * start for each file; JsonMutator supplies the damage. Each round writes the damaged text, runs
 * the game, puts the original back and sorts the run into a named outcome. Both random sequences
 * start from one seed, so a failure can be found again from the seed and the mutation's number.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/game_process.hpp"
#include "support/json_mutator.hpp"

namespace crease::test {
namespace {

namespace fs = std::filesystem;

// Binary mode here and in writeText keeps the bytes unchanged, so putting a file back restores it
// exactly.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// A copy of the game's content to damage one file at a time, with the scene that reads each
// content file: its own scene for a scene file, else the first scene whose files mention it.
class ContentCopy {
public:
    // The process id in the folder's name keeps shards that run as separate processes from
    // damaging each other's copy.
    ContentCopy() : root_(fs::temp_directory_path() / ("crease-mutation-" + std::to_string(getpid()))) {
        fs::remove_all(root_);
        fs::create_directories(root_);
        fs::copy(CREASE_SOURCE_ASSETS, assets(), fs::copy_options::recursive);
        fs::create_directories(data());
        const nlohmann::json build = nlohmann::json::parse(readText(assets() / "build.json"));
        std::map<std::string, std::string> text;
        for (const auto& e : fs::recursive_directory_iterator(assets())) {
            // Paths are relative and use forward slashes, because they are compared with the file
            // names written inside the JSON.
            const std::string rel = fs::relative(e.path(), assets()).generic_string();
            if (e.path().extension() != ".json" || rel.starts_with("solutions/")) continue;
            files_.push_back(rel);
            text[rel] = readText(e.path());
        }
        // Directory iteration has no fixed order, and the test picks files by index, so without
        // the sort one seed could choose different files on different machines.
        std::sort(files_.begin(), files_.end());
        for (const std::string& f : files_) {
            // The fallback for a file that no scene is found to mention.
            std::string scene = "Stage1-1";
            for (const auto& s : build["scenes"]) {
                const std::string sceneFile = s["file"];
                if (sceneFile == f || mentions(text, sceneFile, f, 0)) {
                    scene = s["name"];
                    break;
                }
            }
            sceneFor_[f] = scene;
        }
    }
    ~ContentCopy() { fs::remove_all(root_); }

    fs::path assets() const { return root_ / "assets"; }
    fs::path data() const { return root_ / "data"; }
    const std::vector<std::string>& files() const { return files_; }
    const std::string& sceneFor(const std::string& file) const { return sceneFor_.at(file); }

private:
    // Follows references from file to file by looking for names in quotes, which keeps a name from
    // matching the tail of a longer one. If a scene names a.json and a.json names b.json, the
    // scene mentions b.json at depth 1. The depth limit also ends the search when files refer to
    // each other in a circle.
    static bool mentions(const std::map<std::string, std::string>& text, const std::string& from,
                         const std::string& target, int depth) {
        auto it = text.find(from);
        if (it == text.end() || depth > 4) return false;
        if (it->second.find("\"" + target + "\"") != std::string::npos) return true;
        for (const auto& [other, body] : text)
            if (other != from && it->second.find("\"" + other + "\"") != std::string::npos &&
                mentions(text, other, target, depth + 1))
                return true;
        return false;
    }

    fs::path root_;
    std::vector<std::string> files_;
    std::map<std::string, std::string> sceneFor_;
};

// Every damaged content file either stops the game with an error that names the file, or the
// scene loads and runs; nothing crashes, trips a sanitizer or hangs. The mutations are drawn in
// one sequence and played in four shards, each a test of its own, so that they run side by side.
constexpr int kShards = 4;

class ContentMutation : public ::testing::TestWithParam<int> {};

TEST_P(ContentMutation, EveryDamagedFileEndsInANamedErrorOrARunningScene) {
    // CREASE_MUTATION_SEED and CREASE_MUTATIONS explore further than the default run.
    const char* seedText = std::getenv("CREASE_MUTATION_SEED");
    const char* countText = std::getenv("CREASE_MUTATIONS");
    const std::uint32_t kSeed = seedText ? static_cast<std::uint32_t>(std::stoul(seedText)) : 20261224;
    const int kMutations = countText ? std::stoi(countText) : 160;
    constexpr int kFrames = 30;
    ContentCopy copy;
    JsonMutator mutator(kSeed);
    std::mt19937 choose(kSeed);
    std::map<std::string, int> outcomes;
    for (int i = 0; i < kMutations; ++i) {
        // The file and the mutation are drawn before the shard check, so every shard steps through
        // the same sequence and mutation i is the same damage in each. With four shards, mutation
        // 5 is played by shard 5 % 4 = 1.
        const std::string file = copy.files()[choose() % copy.files().size()];
        const fs::path path = copy.assets() / file;
        const std::string original = readText(path);
        const JsonMutator::Mutation m = mutator.mutate(original);
        if (i % kShards != GetParam()) continue;
        writeText(path, m.text);
        const std::vector<std::string> args = {
            "--headless",        "--assets",           copy.assets().string(),
            "--data-dir",        copy.data().string(), "--scene",
            copy.sceneFor(file), "--frames",           std::to_string(kFrames)};
        const GameRun run = runGame(args, 60);
        // Restored before anything is judged, so the next round starts from whole content with one
        // damaged file at most.
        writeText(path, original);

        std::string outcome;
        const bool sanitizer = run.err.find("Sanitizer") != std::string::npos ||
                               run.err.find("runtime error:") != std::string::npos;
        // The order of these checks matters: a sanitizer report counts as a crash whatever the
        // exit code or the error text says. By shell convention, codes from 128 up stand for death
        // by a signal.
        if (run.timedOut)
            outcome = "hang";
        else if (sanitizer || run.exitCode >= 128)
            outcome = "crash";
        else if (run.exitCode == 0 && run.result.is_object() && run.result["frames"] == kFrames)
            outcome = run.result["errors"] == 0 ? "ran" : "ran with logged errors";
        else if (run.exitCode != 0 && run.err.find(file) != std::string::npos)
            outcome = "error naming the file";
        else
            outcome = "error without the file's name";
        // Counted twice, once with the kind of mutation and once as a total for the outcome.
        ++outcomes[outcome + " (" + m.kind + ")"];
        ++outcomes[outcome];
        const bool good =
            outcome == "ran" || outcome == "ran with logged errors" || outcome == "error naming the file";
        // The message ends with the program's name because the arguments printed below complete it
        // into a command line.
        EXPECT_TRUE(good) << outcome << ": mutation " << i << " of seed " << kSeed << ", " << m.kind
                          << " at '" << m.where << "' in " << file << "\n  crease";
        if (!good) {
            for (const std::string& a : args) std::cerr << ' ' << a;
            std::cerr << "\n  exit " << run.exitCode << "\n" << run.err.substr(0, 2000) << "\n";
        }
    }
    for (const auto& [what, count] : outcomes) std::cout << "  " << count << "  " << what << "\n";
}

// The range leaves out its end, giving 0 to 3, which are exactly the remainders of i % kShards, so
// no mutation is skipped by all shards.
INSTANTIATE_TEST_SUITE_P(Shards, ContentMutation, ::testing::Range(0, kShards));

}  // namespace
}  // namespace crease::test
