/*
 * Checks which text TextChangerLanguage writes into the plain and the rich label on its object.
 * The text is chosen when the scene starts, so each test sets the global Language first, then
 * builds the scene with labelled, then steps. Both labels begin as "scene", so one that still
 * shows it was left alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "mechanisms/mechanism_fixture.hpp"
#include "platform/text/rich_text_label.hpp"
#include "platform/text/text.hpp"
#include "settings/text_changer_language.hpp"
#include "state/game_state.hpp"

namespace crease::test {
namespace {

class TextChangerLanguageTest : public MechanismTest {
protected:
    // One object with a plain label and a rich label, both given the scene's own text first.
    void labelled(const std::string& eng, const std::string& esp) {
        // dump() quotes and escapes the texts, so a backslash in a case reaches the component as a
        // backslash.
        scene((R"([{"name": "Label", "components": [{"type": "Text", "text": "scene"},
        {"type": "RichTextLabel", "text": "scene"},
        {"type": "TextChangerLanguage", "Eng": )" +
               Json(eng).dump() + R"(, "Esp": )" + Json(esp).dump() + "}]}]")
                  .c_str());
    }
};

TEST_F(TextChangerLanguageTest, TheSceneStartPutsTheLanguagesTextIntoEveryLabel) {
    struct Case {
        const char* language;
        const char* eng;
        const char* esp;
        const char* shown;
    };
    // A typed backslash and n become a line break. Codes match exactly, so "ES" and "fr" change
    // nothing, while an empty text in the chosen language does clear the label.
    for (const Case& c : {Case{"en", "Play", "Jugar", "Play"}, Case{"es", "Play", "Jugar", "Jugar"},
                          Case{"es", "a", "una\\nlínea", "una\nlínea"}, Case{"en", "x\\n\\ny", "", "x\n\ny"},
                          Case{"en", "", "Jugar", ""}, Case{"ES", "Play", "Jugar", "scene"},
                          Case{"fr", "Play", "Jugar", "scene"}}) {
        LanguageSelectorState::Language = c.language;
        labelled(c.eng, c.esp);
        steps(1);
        EXPECT_EQ(get<Text>("/Label").text(), c.shown) << c.language << " " << c.eng;
        EXPECT_EQ(get<RichTextLabel>("/Label").text(), c.shown) << c.language << " " << c.eng;
    }
}

TEST_F(TextChangerLanguageTest, ChoosingALanguageLaterLeavesShownLabelsAsTheyAre) {
    LanguageSelectorState::Language = "en";
    labelled("Play", "Jugar");
    steps(1);
    LanguageSelectorState::Language = "es";
    steps(3);
    EXPECT_EQ(get<Text>("/Label").text(), "Play");
}

}  // namespace
}  // namespace crease::test
