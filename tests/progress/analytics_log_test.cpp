/*
 * Exercises the analytics log on disk: a full log is moved aside before an entry would pass the
 * cap, and writing is refused when the log's path is a symbolic link or a named pipe.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "progress/analytics_log.hpp"
#include "state/save_test_folder.hpp"

namespace crease::test {
namespace {

using ::testing::HasSubstr;

class Analytics : public SaveFolderTest {
protected:
    std::string text(const std::string& file) const {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }
    void track() { AnalyticsLog::track("stageCleared", {{"stageID", 4}, {"stars", 2}}); }
};

TEST_F(Analytics, TheLogMovesAsideBeforeItPassesItsCapAndKeepsOnePrevious) {
    const std::string log = path(AnalyticsLog::fileName), previous = path(AnalyticsLog::previousFileName);
    // Two rounds with different filler: after the second, the previous file must hold '~' alone,
    // so the older one was replaced and not added to.
    for (char older : {'#', '~'}) {
        // 10 bytes of room are fewer than one entry needs, since the name stageCleared alone has
        // 12 characters.
        std::ofstream(log, std::ios::binary) << std::string(AnalyticsLog::maxBytes - 10, older);
        track();
        EXPECT_EQ(text(previous), std::string(AnalyticsLog::maxBytes - 10, older));
        EXPECT_THAT(text(log), HasSubstr("\"stageCleared\""));
        EXPECT_EQ(text(log).find(older), std::string::npos);
    }
    track();  // room left: appended
    const std::string lines = text(log);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
    EXPECT_EQ(folderEntries(), (std::vector<std::string>{"analytics.jsonl", "analytics.jsonl.1"}));
}

TEST_F(Analytics, APlantedLinkOrPipeIsNotWrittenThrough) {
    const std::string log = path(AnalyticsLog::fileName);
    const std::string target = folder_ + "/elsewhere";
    std::ofstream(target) << "keep";
    std::filesystem::create_symlink(target, log);
    EXPECT_THROW(track(), std::runtime_error);
    EXPECT_EQ(text(target), "keep");
    std::filesystem::remove(log);
    // Opening a pipe for writing normally blocks until something opens it for reading, so a plain
    // open would hang the test here.
    ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
    EXPECT_THROW(track(), std::runtime_error);  // and does not wait for a reader
}

}  // namespace
}  // namespace crease::test
