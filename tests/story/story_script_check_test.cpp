/*
 * Runs the Python script checker as a separate process and judges it by its exit code and printed
 * report. One test hands it the project's own assets; the parameterized ones build a small assets
 * folder holding one story in English and Spanish, with empty files as voice clips. Each case
 * plants a fault and looks for its line in the report. The folder lives only as long as its test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/game_process.hpp"

namespace crease::test {
namespace {

namespace fs = std::filesystem;

GameRun checkScripts(const fs::path& assets) {
    const fs::path tool = fs::path(CREASE_SOURCE_ASSETS).parent_path() / "tools" / "storycheck.py";
    return runProgram("python3", {tool.string(), "--assets", assets.string()}, 60);
}

// Success is silent: exit code 0 and nothing on standard output, so a mere warning there would
// fail this test too.
TEST(StoryScriptCheck, TheShippedScriptsPass) {
    const GameRun run = checkScripts(CREASE_SOURCE_ASSETS);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "");
}

struct ScriptFault {
    const char* name;
    std::string english;
    std::string spanish;
    int englishClips;
    std::string expected;  // a line of the report, after the assets folder
};

void PrintTo(const ScriptFault& c, std::ostream* os) { *os << c.name; }

class StoryScriptFaults : public ::testing::TestWithParam<ScriptFault> {
protected:
    void SetUp() override {
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A parameterized test is named like "AreReportedWithFileAndStatement/UnknownWord"; left
        // in, the slash would turn the name into a nested folder.
        std::replace(test.begin(), test.end(), '/', '-');
        assets = fs::temp_directory_path() / ("crease-storycheck-" + std::to_string(::getpid()) + "-" + test);
        // Clips left by an aborted run would change the number the checker counts, so the folder
        // starts empty.
        fs::remove_all(assets);
        fs::create_directories(assets / "story");
    }
    void TearDown() override { fs::remove_all(assets); }
    void write(const std::string& lang, const std::string& script, int clips) {
        std::ofstream(assets / "story" / ("Tale." + lang + ".txt"), std::ios::binary) << script;
        const fs::path voices = assets / "audio" / "voices" / "Tale" / lang;
        fs::create_directories(voices);
        // A temporary stream creates an empty file and closes it at once. The fixed "0" gives
        // two-digit names for 1 to 9 clips.
        for (int i = 1; i <= clips; ++i) std::ofstream(voices / ("0" + std::to_string(i) + ".ogg"));
    }
    fs::path assets;
};

int texts(const std::string& script) {
    int n = 0;
    // In "SHOWTEXT;T-Hola;OUT;" this finds one mark, because SHOWTEXT is followed by a semicolon
    // and not a hyphen.
    for (std::size_t at = script.find("T-"); at != std::string::npos; at = script.find("T-", at + 1)) ++n;
    return n;
}

TEST_P(StoryScriptFaults, AreReportedWithFileAndStatement) {
    const ScriptFault& c = GetParam();
    write("en", c.english, c.englishClips);
    write("es", c.spanish, texts(c.spanish));
    const GameRun run = checkScripts(assets);
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    // The closing line feed pins the end of the line, so a longer message does not match. Other
    // lines may stand around it.
    const std::string line = (assets / "story").string() + "/" + c.expected + "\n";
    EXPECT_NE(run.out.find(line), std::string::npos) << "report:\n" << run.out << "expected:\n" << line;
}

const std::string kGood = "SHOWTEXT;T-Hi;HIDETEXT;SWIPE-L;OUT;\n";

// The number after a file name counts statements from 1, not lines: in StatementAfterOut, T-Late
// stands on the second line but is reported as 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoryScriptFaults,
    ::testing::Values(
        ScriptFault{"UnknownWord", "SHOWTEXT;\nT-Hi;\nFLIP;\nOUT;\n", "SHOWTEXT;T-Hola;FLIP;OUT;", 1,
                    "Tale.en.txt:3: unknown command word 'FLIP'"},
        ScriptFault{"UnknownWordAfterACommandInOneStatement", "HIDETEXT-Show;T-Hi;OUT",
                    "HIDETEXT-Show;T-Hola;OUT", 1, "Tale.en.txt:1: unknown command word 'Show'"},
        ScriptFault{"SwipeLetter", "SWIPE-X;OUT", "SWIPE-X;OUT", 0,
                    "Tale.en.txt:1: SWIPE letter 'X' is not D, U, L or R"},
        ScriptFault{"SwipeLetterWithBlanks", "SWIPE - L;OUT", "SWIPE - L;OUT", 0,
                    "Tale.en.txt:1: SWIPE letter ' L' is not D, U, L or R"},
        ScriptFault{"DelayerWithoutArgument", "T-Hi;DELAYER", "T-Hola;DELAYER", 1,
                    "Tale.en.txt:2: DELAYER has no argument"},
        ScriptFault{"DelayerNotANumber", "T-Hi;DELAYER-soon;OUT", "T-Hola;DELAYER-soon;OUT", 1,
                    "Tale.en.txt:2: DELAYER argument 'soon' is not a number of seconds"},
        ScriptFault{"StatementAfterOut", "T-Hi;OUT;\nT-Late;", "T-Hola;OUT;T-Tarde;", 2,
                    "Tale.en.txt:3: statement after OUT"},
        ScriptFault{"TextsAndVoiceClips", kGood, "SHOWTEXT;T-Hola;HIDETEXT;SWIPE-L;OUT;", 2,
                    "Tale.en.txt: 1 texts but 2 voice clips in audio/voices/Tale/en/"},
        ScriptFault{"LanguagesDiffer", kGood, "SHOWTEXT;T-Hola;HIDETEXT;SWIPE-R;OUT;", 1,
                    "Tale: English and Spanish commands differ at command 4: SWIPE-L and SWIPE-R"}),
    [](const ::testing::TestParamInfo<ScriptFault>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace crease::test
