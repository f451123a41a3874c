// Every screen of the game in each language, set the way a player sets it (config.dat): each
// visible text has its own text in that language, fits the box it is laid out in and keeps
// clear of the other texts.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/text/label.hpp"
#include "platform/ui/button.hpp"
#include "settings/language_selector.hpp"
#include "state/game_state.hpp"
#include "state/game_texts.hpp"
#include "state/save_manager.hpp"
#include "support/label_fit.hpp"
#include "support/screen_fixture.hpp"

namespace crease::test {
namespace {

// Texts that read the same in every language: the game's name, each language named in itself, the font sample, and the settings screen's key
// names, which are the keys' own.
const std::set<std::string> kSameInEveryLanguage = {
    "Crease", "English", "Español", "Crease · ñandú", "A", "D", "W", "S", "R", "Esc"};

bool hasWords(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

bool overlap(const ScreenLabel& a, const ScreenLabel& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class LocalizedScreens : public ScreenFixture {
protected:
    // The texts of a view with the language saved in config.dat; the value in memory is the
    // other language, so that only a scene that reads the file shows the right one.
    std::vector<std::string> shown(const std::string& language, const std::function<void()>& show) {
        LanguageSelector::Language = language;
        SaveManager::SaveConfig();
        LanguageSelector::Language = language == "en" ? "es" : "en";
        show();
        std::vector<std::string> out = texts();
        if (!out.empty()) {
            EXPECT_EQ(LanguageSelector::Language, language) << "the scene did not load config.dat";
        }
        for (const std::string& o : overflowingLabels())
            ADD_FAILURE() << language << ": " << o << " leaves its box";
        const std::vector<ScreenLabel> on = labels();
        for (std::size_t i = 0; i < on.size(); ++i)
            for (std::size_t k = i + 1; k < on.size(); ++k)
                if (overlap(on[i], on[k]))
                    ADD_FAILURE() << language << ": '" << on[i].text << "' runs into '" << on[k].text << "'";
        return out;
    }
};

TEST_F(LocalizedScreens, EveryVisibleTextHasItsOwnSpanish) {
    std::vector<std::pair<std::string, std::function<void()>>> views;
    for (const BuildList::Entry& e : runtime->buildList().entries())
        views.emplace_back(e.name, [this, name = e.name] { load(name); });
    for (int chapter : {1, 2, 3, 4})
        views.emplace_back("chapter " + std::to_string(chapter) + " stages", [this, chapter] {
            SelectionScreenState::chapterToShow = chapter;
            load("StageSelection");
        });
    views.emplace_back("pause panel", [this] {
        load("Stage1-1");
        key("escape");
    });
    views.emplace_back("result screen", [this] {
        load("Stage1-1");
        runtime->activeScene().find("Sheet/Goal/Result")->setActive(true);
        frames(30);
    });
    views.emplace_back("chapter 1 complete, chapter 2 open", [this] {
        StarSystemState::StagesStars.fill(3);
        SaveManager::SaveStars();
        load("Chapter1Complete");
    });

    for (const auto& [name, show] : views) {
        const std::vector<std::string> english = shown("en", show);
        const std::vector<std::string> spanish = shown("es", show);
        ASSERT_EQ(spanish.size(), english.size()) << name << ": a text shows in one language only";
        for (std::size_t i = 0; i < english.size(); ++i) {
            if (hasWords(english[i]) && !kSameInEveryLanguage.contains(english[i])) {
                EXPECT_NE(spanish[i], english[i]) << name << ": the Spanish screen shows English";
            }
        }
    }
}

TEST_F(LocalizedScreens, TheFirstStartPanelChoosesOnceWithKeysPadOrPointer) {
    using Choose = std::function<void()>;
    const std::pair<const char*, Choose> ways[] = {
        {"keyboard",
         [this] {
             button("Right");
             key("return");
         }},
        {"gamepad",
         [this] {
             button("Right");
             key("gamepad a");
         }},
        {"pointer", [this] { click("Español"); }},
    };
    for (const auto& [way, choose] : ways) {
        std::filesystem::remove(folder_ / "config.dat");
        LanguageSelector::Language = "en";
        load("MainMenu");
        EXPECT_EQ(focusedText(), "English") << way;
        EXPECT_FALSE(label("Continue").interactable) << way << ": the panel covers the menu";
        choose();
        frames(2);
        EXPECT_TRUE(std::filesystem::exists(folder_ / "config.dat")) << way;
        EXPECT_EQ(LanguageSelector::Language, "es") << way;
        EXPECT_EQ(focusedText(), "Continuar") << way << ": the menu opens again, in Spanish";

        LanguageSelector::Language = "en";  // a later start
        load("MainMenu");
        EXPECT_THAT(texts(), ::testing::Not(::testing::Contains("English"))) << way;
        EXPECT_THAT(texts(), ::testing::Contains("Capítulos")) << way;
    }
}

TEST(GameTexts, EveryTextMadeInCodeHasItsSpanish) {
    for (int t = 0; t <= static_cast<int>(GameText::StageName); ++t) {
        const auto text = static_cast<GameText>(t);
        EXPECT_FALSE(gameText(text, "en").empty()) << t;
        EXPECT_NE(gameText(text, "es"), gameText(text, "en")) << t;
        EXPECT_EQ(gameText(text, "fr"), gameText(text, "en")) << t;
    }
}

}  // namespace
}  // namespace crease::test
