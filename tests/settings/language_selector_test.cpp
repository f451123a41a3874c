// The language panel of the first start: the creation-time loads, the choice that saves
// config.dat, the intro object and the labels of the scene that starts after the load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "mechanisms/mechanism_fixture.hpp"
#include "platform/base/process_state.hpp"
#include "platform/content/data_folder.hpp"
#include "platform/objects/registry.hpp"
#include "platform/text/text.hpp"
#include "settings/language_selector.hpp"
#include "state/game_state.hpp"
#include "state/save_manager.hpp"

namespace crease::test {
namespace {

namespace fs = std::filesystem;

// Runs the language panel against a scratch data folder of its own, so that config.dat can be
// missing, damaged or saved beforehand. A test prepares the file, calls restart() to forget the
// values in memory, then menu() to build the scene and run its first frame. What shows afterwards
// tells whether the choice came from the file.
class LanguageSelectorTest : public MechanismTest {
protected:
    void SetUp() override {
        MechanismTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "crease-language-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so pattern must be writable and names the
        // new folder only after the call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        setDataFolder(folder_);
    }
    void TearDown() override {
        // The base fixture ends first, while the data folder is still set and present. The folder
        // is deleted last, when nothing points to it any more.
        MechanismTest::TearDown();
        setDataFolder("");
        fs::remove_all(folder_);
    }
    // A game started again: fresh process-wide values, the files kept.
    void restart() { ProcessState::resetAll(); }
    // The menu: a label first, so that its start comes before the panel's in scene order, then
    // the panel with its selector and the intro object.
    void menu(bool activateSomething) {
        scene((R"([{"name": "Label", "components": [{"type": "Text", "text": "scene"},
                      {"type": "TextChangerLanguage", "Eng": "Play", "Esp": "Jugar"}]},
                   {"name": "Intro"},
                   {"name": "Panel", "components": [{"type": "LanguageSelector", "Intro": "/Intro",
                      "activateSomething": )" +
               std::string(activateSomething ? "true" : "false") + "}]}]")
                  .c_str());
        steps(1);
    }
    LanguageSelector& selector() { return get<LanguageSelector>("/Panel"); }
    // The name must begin with a slash, because folder_ is a plain string without one at its end.
    bool exists(const char* file) const { return fs::exists(folder_ + file); }

    std::string folder_;
};

// Without a readable config.dat the panel shows, and the intro is hidden if activateSomething is
// set. With a saved language the panel hides and the intro is active either way. For example, "es"
// gives no panel, the intro and the label "Jugar".
TEST_F(LanguageSelectorTest, TheSavedChoiceDecidesPanelIntroAndTexts) {
    struct Case {
        const char* saved;  // nullptr: no config.dat
        bool activateSomething;
        bool panel, intro;
        const char* label;
    };
    for (const Case& c : {Case{nullptr, true, true, false, "Play"}, Case{nullptr, false, true, true, "Play"},
                          Case{"es", true, false, true, "Jugar"}, Case{"en", true, false, true, "Play"},
                          Case{"es", false, false, true, "Jugar"},
                          // Set aside and kept, with no backup: the player chooses again.
                          Case{"damaged", true, true, false, "Play"}}) {
        // Values and files are both cleared, since the cases share one process and one folder and
        // a language from the case before would otherwise carry over.
        restart();
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // Wrapped in a string_view to compare the characters; == on two char pointers would
        // compare addresses.
        if (c.saved != nullptr && std::string_view(c.saved) == "damaged") {
            std::ofstream(folder_ + "/config.dat") << "not a save";
        } else if (c.saved != nullptr) {
            LanguageSelector::Language = c.saved;
            SaveManager::SaveConfig();
            // Forgets the language just saved, so that "Jugar" on the label can come only from
            // config.dat.
            restart();
        }
        menu(c.activateSomething);
        const std::string what =
            std::string(c.saved ? c.saved : "none") + (c.activateSomething ? " +intro" : "");
        EXPECT_EQ(find("/Panel").activeSelf(), c.panel) << what;
        EXPECT_EQ(find("/Intro").activeSelf(), c.intro)
            << what << ": without activateSomething it is left alone";
        EXPECT_EQ(get<Text>("/Label").text(), c.label) << what;
    }
}

// Follows a first start: no file before the choice, the file right after it, and a second start
// that skips the panel and shows Spanish.
TEST_F(LanguageSelectorTest, ChoosingSavesTheConfigurationAndTheNextStartUsesIt) {
    menu(true);
    EXPECT_FALSE(exists("/config.dat"));
    Registry::invoke(selector(), "SelectLanguage", "es");
    EXPECT_EQ(LanguageSelector::Language, "es");
    ASSERT_TRUE(exists("/config.dat"));
    EXPECT_EQ(get<Text>("/Label").text(), "Play") << "shown labels keep their text until their scene starts";

    std::ifstream in(folder_ + "/config.dat", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // An assertion, because the range read next would run past the end of a shorter file.
    ASSERT_EQ(bytes.size(), 176u);
    // The language lies at bytes 162 to 164, as its length, 2, followed by its two letters. A
    // change to the layout that moves it would fail here.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 162, bytes.begin() + 165),
              (std::vector<std::uint8_t>{2, 'e', 's'}));

    // Language is "es" in memory at this point. The restart drops it, so the second start has to
    // read the file.
    restart();
    menu(true);
    EXPECT_FALSE(find("/Panel").activeSelf());
    EXPECT_TRUE(find("/Intro").activeSelf());
    EXPECT_EQ(get<Text>("/Label").text(), "Jugar");
}

// Creating a selector loads config.dat over the values in memory. With no file there is nothing to
// load, so the first menu leaves BGM switched off.
TEST_F(LanguageSelectorTest, CreatingASelectorPutsBackSettingsChangedAndNotSaved) {
    SoundManagerState::BGM = false;
    menu(false);
    EXPECT_FALSE(SoundManagerState::BGM) << "without a configuration the change stays";
    // Stores BGM off and the language "en". Both are then changed in memory alone, and the next
    // menu must bring the stored pair back.
    SaveManager::SaveConfig();
    SoundManagerState::BGM = true;
    LanguageSelector::Language = "es";
    menu(false);
    EXPECT_FALSE(SoundManagerState::BGM);
    EXPECT_EQ(LanguageSelector::Language, "en");
}

// The first selector with DontDestroy takes the static slot changer. The second scene brings
// another that asks to stay and one that does not, and neither may replace it.
TEST_F(LanguageSelectorTest, TheFirstSelectorThatAsksToStaySurvivesSceneLoads) {
    scene(R"([{"name": "Panel", "components": [{"type": "LanguageSelector", "DontDestroy": true}]}])");
    steps(1);
    ASSERT_TRUE(LanguageSelector::changer);
    // Remembered before the next load, to tell the same selector from a new one in the slot.
    // alive() then shows that it did not go with its scene.
    LanguageSelector* kept = LanguageSelector::changer.tryGet();
    scene(R"([{"name": "Other", "components": [{"type": "LanguageSelector", "DontDestroy": true}]},
              {"name": "Plain", "components": [{"type": "LanguageSelector"}]}])");
    steps(1);
    EXPECT_TRUE(LanguageSelector::changer.refersTo(kept)) << "the slot keeps the first selector";
    EXPECT_TRUE(LanguageSelector::changer.alive()) << "its object lives on after the load";
}

}  // namespace
}  // namespace crease::test
