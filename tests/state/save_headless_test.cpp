// The saves as a player meets them in the game: a clear whose save fails, a damaged stars file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "state/save_records.hpp"
#include "support/game_process.hpp"

namespace crease::test {
namespace {

namespace fs = std::filesystem;
using ::testing::Contains;

// Runs the game as a separate process on a folder of its own, so the tests judge it by its exit
// code, its JSON result and the files it leaves.
class SaveInTheGame : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "crease-save-game-XXXXXX").string();
        // mkdtemp creates the folder and writes the chosen name over the X characters in place, so
        // it needs the string's own writable buffer.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Stage1-1 (build index 1, one star) played to its clear.
    GameRun clearFirstStage(const fs::path& dataDir) {
        const std::string solution = std::string(CREASE_SOURCE_ASSETS) + "/solutions/Stage1-1.json";
        return runGame({"--headless", "--scene", "Stage1-1", "--input", solution, "--frames", "900",
                        "--data-dir", dataDir.string()});
    }
    std::vector<std::uint8_t> read(const fs::path& file) {
        // A file that is not there reads as an empty vector, so a missing file shows up as a
        // failed comparison.
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path folder_;
};

TEST_F(SaveInTheGame, AClearShowsItsResultScreenAndNoNotice) {
    // Ten frames without input are the counterpart of the clear below: they show that the result
    // screen is not reported from the start.
    GameRun early =
        runGame({"--headless", "--scene", "Stage1-1", "--frames", "10", "--data-dir", folder_.string()});
    EXPECT_EQ(early.result["resultShown"], false) << early.out;
    EXPECT_EQ(early.result["notices"], nlohmann::json::array()) << early.out;
    GameRun run = clearFirstStage(folder_);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.result["resultShown"], true) << run.out;
    EXPECT_EQ(run.result["notices"], nlohmann::json::array()) << run.out;
}

TEST_F(SaveInTheGame, AClearWhoseSaveFailsStillShowsItsResultScreenAndTellsThePlayer) {
    write(folder_ / "data", {1});  // a file where the data folder should be
    GameRun run = clearFirstStage(folder_ / "data");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.result["cleared"], true) << run.out;
    EXPECT_EQ(run.result["resultShown"], true) << run.out;
    EXPECT_THAT(run.result["notices"],
                Contains("Progress could not be saved: the save folder is missing or is not a folder"))
        << run.out;
}

TEST_F(SaveInTheGame, AStarsFileCutByOneByteGivesWayToItsBackupAndIsKept) {
    StarsDataRecord played{std::vector<std::uint8_t>(512, 0), std::vector<bool>(20, false)};
    // Stage 1 stays at 0, so the clear of Stage1-1 has a star count to raise.
    for (int stage = 2; stage < 8; ++stage) played.StarsPerStage[static_cast<std::size_t>(stage)] = 3;
    StarsDataRecord before = played;
    // Stage 7 has 2 stars in the backup and 3 in the main file, which tells the two apart after
    // the load.
    before.StarsPerStage[7] = 2;
    write(folder_ / "starsData.dat.bak", encodeSaveRecord(before));
    auto cut = encodeSaveRecord(played);
    // Without its last byte the record is incomplete, although all its star counts are still
    // there.
    cut.pop_back();
    write(folder_ / "starsData.dat", cut);

    GameRun run = clearFirstStage(folder_);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.result["resultShown"], true) << run.out;
    EXPECT_THAT(run.result["notices"],
                Contains("A damaged save file was set aside; its backup was loaded (starsData.dat)."))
        << run.out;
    // The damaged bytes must be kept exactly as they were, under a numbered name.
    EXPECT_EQ(read(folder_ / "starsData.dat.damaged-1"), cut);
    StarsDataRecord now = decodeSaveRecord<StarsDataRecord>(read(folder_ / "starsData.dat"), "starsData.dat");
    // The save after the clear builds on the backup: stage 7 stays at 2, stages 2 to 6 at 3, and
    // only stage 1 takes the count picked up in this run.
    StarsDataRecord expected = before;
    expected.StarsPerStage[1] = run.result["starPicked"].get<std::uint8_t>();
    EXPECT_EQ(now, expected);
}

}  // namespace
}  // namespace crease::test
