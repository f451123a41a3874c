// The game killed at random moments while it clears stages and saves: every save file stays
// the old or the new complete file, the next start leaves no temporary, and progress never
// goes down. Seeded, so a failure reproduces; each player's seed is in its failure messages.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "state/save_records.hpp"
#include "support/game_process.hpp"
#include "support/spawned_game.hpp"

namespace crease::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

constexpr unsigned kSeed = 20261224;
constexpr int kPlayers = 4;
constexpr int kRoundsPerPlayer = 45;
// Kills that come while the game saves fall this long after its first new file.
constexpr int kWriteWindowMicroseconds = 3000;

struct Stage {
    std::string name;
    int buildIndex;
    fs::path solution;
    long frames;
    double seconds = 0;  // wall time of a whole run
};

std::vector<std::string> runArgs(const Stage& s, const fs::path& folder) {
    return {"--headless",
            "--scene",
            s.name,
            "--input",
            s.solution.string(),
            "--frames",
            std::to_string(s.frames),
            "--data-dir",
            folder.string()};
}

// How long a whole run of each stage takes here, so that kills spread over the run.
void timeRuns(std::vector<Stage>& stages) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kPlayers; ++t)
        threads.emplace_back([&stages, t] {
            for (std::size_t i = static_cast<std::size_t>(t); i < stages.size(); i += kPlayers) {
                const fs::path folder =
                    fs::temp_directory_path() /
                    ("crease-kill-time-" + std::to_string(::getpid()) + "-" + std::to_string(i));
                const auto start = Clock::now();
                runGame(runArgs(stages[i], folder));
                stages[i].seconds = std::chrono::duration<double>(Clock::now() - start).count();
                fs::remove_all(folder);
            }
        });
    for (auto& t : threads) t.join();
}

std::vector<Stage> stagesWithSolutions() {
    const fs::path assets = CREASE_SOURCE_ASSETS;
    std::ifstream in(assets / "build.json");
    const auto list = nlohmann::json::parse(in)["scenes"];
    std::vector<Stage> out;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        const std::string name = list[static_cast<std::size_t>(i)]["name"];
        const fs::path solution = assets / "solutions" / (name + ".json");
        // A story's solution improves no stars.
        if (!fs::exists(solution) || name.ends_with("Story")) continue;
        std::ifstream file(solution);
        const nlohmann::json script = nlohmann::json::parse(file);
        long last = 0;
        for (const auto& e : script["events"]) last = std::max(last, e["frame"].get<long>());
        out.push_back({name, i, solution, last + 600});
    }
    return out;
}

std::optional<Bytes> readIfThere(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Names a save that was cut short leaves: a file name, a dot and six letters or digits.
bool isTemporary(const std::string& name) {
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || name.size() - dot != 7) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(dot) + 1, name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

std::vector<std::string> entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
}

struct Tally {
    int rounds = 0;
    int kills = 0;
    int midWrite = 0;  // a temporary was there right after the kill
    int newFile = 0;   // the kill came after the new file was in place
    int filesChecked = 0;
};

// One player's folder, played stage after stage with kills, fresh again once all is cleared.
class Player {
public:
    Player(int id, const std::vector<Stage>& stages)
        : id_(id), rng_(kSeed + static_cast<unsigned>(id)), stages_(stages) {
        folder_ = fs::temp_directory_path() /
                  ("crease-kill-" + std::to_string(::getpid()) + "-" + std::to_string(id));
        fresh();
    }
    ~Player() { fs::remove_all(folder_); }

    void play(Tally& tally) {
        for (int k = 0; k < kRoundsPerPlayer && !::testing::Test::HasFailure(); ++k) round(tally);
    }

private:
    void fresh() {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        best_.assign(512, 0);
    }
    fs::path stars() const { return folder_ / "starsData.dat"; }
    std::string where() const {
        return "player " + std::to_string(id_) + " (seed " +
               std::to_string(kSeed + static_cast<unsigned>(id_)) + ")";
    }

    // Plays a stage not yet cleared (any, once all are) and kills the game on the way.
    void round(Tally& tally) {
        std::vector<const Stage*> open;
        for (const Stage& s : stages_)
            if (best_[static_cast<std::size_t>(s.buildIndex)] == 0) open.push_back(&s);
        if (open.empty()) {
            fresh();
            return round(tally);
        }
        const Stage& stage = *open[std::uniform_int_distribution<std::size_t>(0, open.size() - 1)(rng_)];
        const auto oldMain = readIfThere(stars());
        const auto oldBackup = readIfThere(folder_ / "starsData.dat.bak");

        // Most kills come while the game writes, the rest anywhere in the run (mostly its start).
        const bool onWrite = std::bernoulli_distribution(0.7)(rng_);
        const auto delay = std::chrono::microseconds(
            onWrite ? std::uniform_int_distribution<int>(0, kWriteWindowMicroseconds)(rng_)
                    : std::uniform_int_distribution<int>(0, static_cast<int>(stage.seconds * 1e6))(rng_));
        ++tally.rounds;
        if (runAndKill(stage, onWrite, delay)) ++tally.kills;
        for (const std::string& name : entries(folder_))
            if (isTemporary(name)) ++tally.midWrite;

        checkFiles(stage, oldMain, oldBackup, tally);
        checkNextStart(stage);
    }

    // Kills the game `delay` after its start, or, when onWrite, `delay` after it first creates
    // a file in the folder (a save's temporary). False when the game ended before.
    bool runAndKill(const Stage& stage, bool onWrite, std::chrono::microseconds delay) {
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch < 0 || ::inotify_add_watch(watch, folder_.c_str(), IN_CREATE) < 0)
            throw std::runtime_error("no inotify");
        SpawnedGame game(runArgs(stage, folder_));
        std::optional<Clock::time_point> killAt;
        if (!onWrite) killAt = Clock::now() + delay;
        alignas(inotify_event) char buffer[4096];
        bool killed = false;
        while (game.running()) {
            if (killAt && Clock::now() >= *killAt) {
                game.kill();
                killed = true;
                break;
            }
            pollfd p{watch, POLLIN, 0};
            ::poll(&p, 1, killAt ? 0 : 1);
            while (::read(watch, buffer, sizeof buffer) > 0)
                if (!killAt) killAt = Clock::now() + delay;
        }
        ::close(watch);
        return killed;
    }

    void checkFiles(const Stage& stage, const std::optional<Bytes>& oldMain,
                    const std::optional<Bytes>& oldBackup, Tally& tally) {
        for (const std::string& name : entries(folder_))
            EXPECT_EQ(name.find("damaged"), std::string::npos) << where() << ": " << name;
        const auto main = readIfThere(stars());
        const auto backup = readIfThere(folder_ / "starsData.dat.bak");
        tally.filesChecked += 2;
        // The backup is the one before or the main file the save replaced.
        EXPECT_TRUE(backup == oldBackup || (backup && backup == oldMain)) << where() << ", " << stage.name;
        if (main == oldMain) return;
        ASSERT_TRUE(main) << where() << ": the stars file is gone after a kill in " << stage.name;
        StarsDataRecord now;
        ASSERT_NO_THROW(now = decodeSaveRecord<StarsDataRecord>(*main, "starsData.dat"))
            << where() << ": a cut file after a kill in " << stage.name;
        ASSERT_EQ(now.StarsPerStage.size(), 512u);
        // The new file differs from the old in the stage played only, and only upwards.
        for (std::size_t i = 0; i < 512; ++i) {
            if (static_cast<int>(i) == stage.buildIndex) {
                EXPECT_GT(now.StarsPerStage[i], best_[i]) << where();
                EXPECT_LE(now.StarsPerStage[i], 3) << where();
            } else {
                EXPECT_EQ(now.StarsPerStage[i], best_[i]) << where() << ", stage " << i;
            }
        }
        best_ = now.StarsPerStage;
        ++tally.newFile;
    }

    // The next start reads the file as it is, tells the player of nothing and leaves no temporary.
    void checkNextStart(const Stage& stage) {
        GameRun run =
            runGame({"--headless", "--scene", stage.name, "--frames", "1", "--data-dir", folder_.string()});
        ASSERT_EQ(run.exitCode, 0) << where() << ": " << run.err;
        EXPECT_EQ(run.result["notices"], nlohmann::json::array()) << where() << ": " << run.out;
        for (const std::string& name : entries(folder_))
            EXPECT_FALSE(isTemporary(name)) << where() << ": " << name;
    }

    int id_;
    std::mt19937 rng_;
    const std::vector<Stage>& stages_;
    fs::path folder_;
    std::vector<std::uint8_t> best_;
};

TEST(SaveKill, KilledAtRandomWhileSavingTheFilesStayWholeAndProgressNeverGoesDown) {
    std::vector<Stage> stages = stagesWithSolutions();
    ASSERT_FALSE(stages.empty());
    timeRuns(stages);
    std::vector<Tally> tallies(kPlayers);
    std::vector<std::thread> threads;
    std::vector<std::unique_ptr<Player>> players;
    for (int p = 0; p < kPlayers; ++p) players.push_back(std::make_unique<Player>(p, stages));
    for (int p = 0; p < kPlayers; ++p)
        threads.emplace_back(
            [&, p] { players[static_cast<std::size_t>(p)]->play(tallies[static_cast<std::size_t>(p)]); });
    for (auto& t : threads) t.join();
    Tally all;
    for (const Tally& t : tallies) {
        all.rounds += t.rounds;
        all.kills += t.kills;
        all.midWrite += t.midWrite;
        all.newFile += t.newFile;
        all.filesChecked += t.filesChecked;
    }
    std::cout << "rounds " << all.rounds << ", kills " << all.kills << ", cut mid-write " << all.midWrite
              << ", after the new file " << all.newFile << ", files checked " << all.filesChecked << "\n";
    EXPECT_EQ(all.rounds, kPlayers * kRoundsPerPlayer);
    EXPECT_GT(all.kills, all.rounds / 2);
    EXPECT_GT(all.midWrite, 0);
    EXPECT_GT(all.newFile, 0);
}

}  // namespace
}  // namespace crease::test
