/*
 * Checks how a script becomes a list of statements and how these are handed out one by one. The
 * reader picks a file by the player's language, deletes line feeds, cuts at semicolons and moves a
 * position that all readers share. Most tests build a story scene from text; the last group loads
 * real files from a fixtures folder.
 */
#include <gtest/gtest.h>

#include "platform/content/text_asset.hpp"
#include "story/story_fixture.hpp"
#include "story/vn_text_reader.hpp"

namespace crease::test {
namespace {

using VNStory::VNTextReader;

class TextReaderTest : public StoryTest {
protected:
    VNTextReader& reader() { return get<VNTextReader>("/Story"); }
};

TEST_F(TextReaderTest, CutsTheScriptAtSemicolonsAfterDeletingLineFeeds) {
    // Line feeds go before the cutting, so "C-\nD" joins into one statement, while the carriage
    // return stays in "B\r". Two semicolons in a row, or one at the end, each yield an empty
    // statement.
    story("A;\nB\r\n;;C-\nD;");
    EXPECT_EQ(reader().text, "A;B\r;;C-D;");
    EXPECT_EQ(reader().Lines, (std::vector<std::string>{"A", "B\r", "", "C-D", ""}));
}

TEST_F(TextReaderTest, HandsOutStatementsThenEndWithoutMovingOn) {
    story("A;B");
    EXPECT_EQ(reader().GetNextLine(), "A");
    EXPECT_EQ(reader().GetNextLine(), "B");
    EXPECT_EQ(reader().GetNextLine(), "END");
    EXPECT_EQ(reader().GetNextLine(), "END");
    // Reading past the end leaves the position at 2, the number of statements.
    EXPECT_EQ(VNTextReader::_pointer, 2);
}

TEST_F(TextReaderTest, StartResetsTheProcessWidePosition) {
    // Stands for the position an earlier story left behind; without the reset, A would be skipped.
    VNTextReader::_pointer = 7;
    story("A;B");
    EXPECT_EQ(VNTextReader::_pointer, 0);
    EXPECT_EQ(reader().GetNextLine(), "A");
}

TEST_F(TextReaderTest, TakesTheFileOfThePlayersLanguage) {
    const Json fallback = {{"text", "T-Default"}}, english = {{"text", "T-English"}},
               spanish = {{"text", "T-Espanol"}};
    // Codes are compared exactly, so "EN" gets the default file just as an unsupported language
    // does.
    for (const auto& [language, expected] : {std::pair{"en", "T-English"}, std::pair{"es", "T-Espanol"},
                                             std::pair{"fr", "T-Default"}, std::pair{"EN", "T-Default"}}) {
        LanguageSelectorState::Language = language;
        story(fallback, english, spanish);
        EXPECT_EQ(reader().Lines, std::vector<std::string>{expected}) << language;
    }
}

TEST_F(TextReaderTest, ALanguageWithoutItsFileIsAnError) {
    LanguageSelectorState::Language = "es";
    // The default file does not step in here: it serves other languages, not Spanish with its own
    // file missing.
    story({{"text", "T-Default"}}, {{"text", "T-English"}}, nullptr);
    ASSERT_FALSE(logLines.empty());
    EXPECT_NE(logLines[0].find("no script file"), std::string::npos) << logLines[0];
}

class ScriptFileTest : public RuntimeFixture {
protected:
    ScriptFileTest() : RuntimeFixture(CREASE_TEST_FIXTURES "/story/fixtures") {}
};

TEST_F(ScriptFileTest, ReadsAFileAsItStands) {
    const TextAssetPtr file = TextAsset::load("opening_es.txt");
    GameObject& o = object("Story");
    auto& reader = o.addComponent<VNTextReader>();
    reader._TextFile = file;
    // Called directly, without a scene or a started component, so only loading and cutting are
    // tested.
    reader.LoadFile();
    // The Spanish letters in UTF-8, as the file holds them.
    const std::vector<std::string> expected{"Primera p\u00e1gina #", "\rSHOWTEXT",
                                            "\rT-\u00a1Hola, peque\u00f1a gota!", "\rOUT", ""};
    EXPECT_EQ(reader.Lines, expected);
    // The same handle comes back, so a second load does not make another asset.
    EXPECT_EQ(TextAsset::load("opening_es.txt"), file) << "loaded once";
}

TEST_F(ScriptFileTest, AFileOutsideTheAssetsOrMissingIsAnErrorNamingIt) {
    // The path climbs out of the assets folder. Any exception will do here, while the missing file
    // below must be named in the message.
    EXPECT_THROW(TextAsset::load("../../CMakeLists.txt"), std::exception);
    try {
        TextAsset::load("missing.txt");
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace crease::test
