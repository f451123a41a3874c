// Reading and replacing save files on disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "state/nrbf.hpp"
#include "state/save_file.hpp"
#include "state/save_test_folder.hpp"

namespace crease::test {
namespace {

using SaveFile = SaveFolderTest;

// A missing file gives an empty result, not an error, so a caller can tell a first start from a
// failed read.
TEST_F(SaveFile, MissingFileIsNothingAndAnExistingOneIsRead) {
    EXPECT_FALSE(readFileIfExists(path("/none.dat")));
    writeBytes("/a.dat", {1, 2, 3});
    EXPECT_EQ(readFileIfExists(path("/a.dat")), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST_F(SaveFile, AFileFarLargerThanASaveIsNotRead) {
    // One byte above the limit is the smallest size that must be refused.
    writeBytes("/big.dat", std::vector<std::uint8_t>(kMaxSaveFileBytes + 1, 0));
    try {
        readFileIfExists(path("/big.dat"));
        // Reached only when nothing was thrown; without it a successful read would pass unnoticed.
        ADD_FAILURE() << "read";
    } catch (const SaveFileError& e) {
        // Offsets count from zero, so the first byte too many sits at the limit itself.
        EXPECT_EQ(e.offset(), kMaxSaveFileBytes);
    }
    // A folder exists but has no bytes to read, so it must throw and not pass for a missing file.
    EXPECT_THROW(readFileIfExists(folder_), std::runtime_error);
}

TEST_F(SaveFile, ReplacingLeavesOnlyTheNewFile) {
    writeBytes("/a.dat", std::vector<std::uint8_t>(50, 9));
    const std::vector<std::uint8_t> next{4, 5};
    writeFileAtomically(path("/a.dat"), next);
    EXPECT_EQ(readBytes("/a.dat"), next);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"a.dat"});
}

TEST_F(SaveFile, AFailedReplaceKeepsTheOldFileAndLeavesNoTemporary) {
    // A file cannot take the place of a folder that holds something, which makes the replace fail
    // whatever the user's permissions are.
    std::filesystem::create_directory(path("/a.dat"));
    writeBytes("/a.dat/inside", {1});
    try {
        writeFileAtomically(path("/a.dat"), std::vector<std::uint8_t>{4, 5});
        ADD_FAILURE() << "replaced a folder";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path("/a.dat")), std::string::npos) << e.what();
    }
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"a.dat"});
    // The parent folder is not created on the way; a write into a missing one throws.
    EXPECT_THROW(writeFileAtomically(path("/missing/a.dat"), std::vector<std::uint8_t>{1}),
                 std::runtime_error);
}

TEST_F(SaveFile, TheDataFolderHasNoTrailingSeparatorAndIsCreated) {
    setDataFolder(folder_ + "/nested/data//");
    EXPECT_EQ(dataFolder(), folder_ + "/nested/data");
    EXPECT_TRUE(std::filesystem::is_directory(folder_ + "/nested/data"));
}

}  // namespace
}  // namespace crease::test
