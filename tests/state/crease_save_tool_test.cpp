// The crease-save tool, run as players and modders run it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "state/save_records.hpp"
#include "state/save_samples.hpp"
#include "state/save_test_folder.hpp"

namespace crease::test {
namespace {

struct ToolRun {
    int exitCode;
    std::string out, err;
};

class CreaseSaveTool : public SaveFolderTest {
protected:
    // Sends the tool's two streams to out.txt and err.txt in the test folder and reads them back
    // into the result. The next call overwrites both files, but a ToolRun already returned keeps
    // its own copies. The shell splits args at spaces.
    ToolRun run(const std::string& args) const {
        const std::string command =
            std::string(CREASE_SAVE_TOOL) + " " + args + " >" + path("/out.txt") + " 2>" + path("/err.txt");
        // std::system returns a wait status, from which WEXITSTATUS takes the exit code.
        const int status = std::system(command.c_str());
        return {WEXITSTATUS(status), text("/out.txt"), text("/err.txt")};
    }
    std::string text(const char* name) const {
        const auto b = readBytes(name);
        return std::string(b.begin(), b.end());
    }
    void writeText(const char* name, const std::string& s) const {
        writeBytes(name, Bytes(s.begin(), s.end()));
    }
};

TEST_F(CreaseSaveTool, DumpPrintsTheRecordAsOneJsonLine) {
    StarsDataRecord stars{std::vector<std::uint8_t>(512, 0), std::vector<bool>(20, false)};
    stars.StarsPerStage[5] = 3;
    stars.chapterLooked[1] = true;
    writeBytes("/starsData.dat", encodeSaveRecord(stars));
    ToolRun r = run("dump " + path("/starsData.dat"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1);
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["class"], "StarsData");
    EXPECT_EQ(j["members"]["StarsPerStage"].size(), 512u);
    EXPECT_EQ(j["members"]["StarsPerStage"][5], 3);
    EXPECT_EQ(j["members"]["chapterLooked"][1], true);

    writeBytes("/config.dat", encodeSaveRecord(ConfigRecord{"es", 2, 1, false, true}));
    r = run("dump " + path("/config.dat"));
    // Compared as whole text, which fixes the order of the members and the closing newline as well
    // as the values.
    EXPECT_EQ(r.out,
              "{\"class\":\"Config\",\"members\":{\"Language\":\"es\",\"quality\":2,\"FlagColor\":1,"
              "\"SFX\":false,\"BGM\":true}}\n");
}

TEST_F(CreaseSaveTool, DumpOfADamagedFileFailsWithTheError) {
    for (const DamagedFile& d : damagedFiles()) {
        SCOPED_TRACE(d.kind);
        writeBytes("/damaged.dat", d.bytes);
        const ToolRun r = run("dump " + path("/damaged.dat"));
        // A record of another class is no damage to the tool, which shows any record.
        if (std::string(d.kind) == "root of another class") {
            EXPECT_EQ(r.exitCode, 0);
            continue;
        }
        // A failed dump prints nothing to its output, so a caller never gets half a record, and
        // its message names the byte listed for that damage.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find("byte " + std::to_string(d.offset)), std::string::npos) << r.err;
    }
}

TEST_F(CreaseSaveTool, WriteMakesTheFileTheGameWrites) {
    writeText("/mobile.json",
              R"({"class":"MobileData","members":{"Privacy":true,"UnlockedHintStage":[false,true]}})");
    ToolRun r = run("write mobile " + path("/mobile.json") + " " + path("/mobile.dat"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The file must match byte for byte what encodeSaveRecord gives for the same values.
    EXPECT_EQ(readBytes("/mobile.dat"), encodeSaveRecord(MobileDataRecord{true, {false, true}}));

    writeBytes("/config.dat", encodeSaveRecord(ConfigRecord{"es", 2, 1, false, true}));
    // Feeds the output of dump straight back to write, so the two commands must agree on the JSON
    // form, and the second file must equal the first.
    writeText("/config.json", run("dump " + path("/config.dat")).out);
    r = run("write config " + path("/config.json") + " " + path("/again.dat"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readBytes("/again.dat"), readBytes("/config.dat"));
}

TEST_F(CreaseSaveTool, WriteRejectsJsonThatIsNoSuchRecord) {
    // Each case breaks one rule: 256 does not fit a byte, the class is not the kind asked for, BGM
    // is missing, 1.5 is no whole number, Extra is no member of the record, and the last text is
    // not JSON.
    const std::pair<const char*, const char*> cases[] = {
        {"stars", R"({"members":{"StarsPerStage":[1,256],"chapterLooked":[]}})"},
        {"stars", R"({"class":"MobileData","members":{"StarsPerStage":[],"chapterLooked":[]}})"},
        {"config", R"({"members":{"Language":"en","quality":1,"FlagColor":0,"SFX":true}})"},
        {"config", R"({"members":{"Language":"en","quality":1.5,"FlagColor":0,"SFX":true,"BGM":true}})"},
        {"mobile", R"({"members":{"Privacy":true,"UnlockedHintStage":[],"Extra":1}})"},
        {"mobile", "{not json"},
    };
    for (const auto& [kind, json] : cases) {
        SCOPED_TRACE(json);
        writeText("/in.json", json);
        const ToolRun r = run(std::string("write ") + kind + " " + path("/in.json") + " " + path("/out.dat"));
        EXPECT_EQ(r.exitCode, 1);
        // A refused input leaves no output file. The cases share one name, so a file left by one
        // would fail the later ones too.
        EXPECT_FALSE(std::filesystem::exists(path("/out.dat")));
    }
    // A kind the tool does not know ends with 2, which sets a wrong command line apart from the 1
    // for input it refuses.
    EXPECT_EQ(run("write save a b").exitCode, 2);
}

}  // namespace
}  // namespace crease::test
