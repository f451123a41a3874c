/*
 * Checks the table of best star counts per build index: setStarsStage takes the stars first and
 * the index second, and touches the save file only when the count beats the stored one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/star_system.hpp"
#include "platform/base/errors.hpp"
#include "state/save_test_folder.hpp"

namespace crease::test {
namespace {

class Stars : public SaveFolderTest {
protected:
    bool fileWritten() const { return std::filesystem::exists(path("/starsData.dat")); }
};

TEST_F(Stars, BestCountIsKeptAndOnlyAnImprovementWritesTheFile) {
    StarSystem::setStarsStage(0, 5);  // 0 is no improvement on 0
    EXPECT_FALSE(fileWritten());

    StarSystem::StagesStars[5] = 1;
    StarSystem::setStarsStage(2, 5);
    EXPECT_EQ(StarSystem::StagesStars[5], 2);
    EXPECT_TRUE(fileWritten());

    // Removing the file makes a later write visible again.
    std::filesystem::remove(path("/starsData.dat"));
    StarSystem::setStarsStage(1, 5);
    EXPECT_EQ(StarSystem::StagesStars[5], 2);
    EXPECT_FALSE(fileWritten());
    StarSystem::setStarsStage(3, 5);
    EXPECT_EQ(StarSystem::StagesStars[5], 3);
    EXPECT_TRUE(fileWritten());
}

TEST_F(Stars, TotalIsTheSumOfTheTableAndABuildIndexPastItThrows) {
    StarSystem::StagesStars[1] = 3;
    // 511 is the last valid index and 512 the first bad one; 3 + 2 gives the total of 5.
    StarSystem::StagesStars[511] = 2;
    EXPECT_EQ(StarSystem::GetStarsTotalStatic(), 5);
    EXPECT_THROW(StarSystem::setStarsStage(1, 512), IndexOutOfRange);
    EXPECT_FALSE(fileWritten());
}

}  // namespace
}  // namespace crease::test
