/*
 * Checks the desktop settings from file to effect. The state classes S and K hold process-wide
 * values, so a test sets them, saves or applies them, and compares DesktopSettings::toJson()
 * snapshots or mixer levels. DesktopSettingsTest covers the round trip through the file, refused
 * values, the choice of folder, and what apply() hands to the mixer and the input.
 * SettingsScreenTest builds on it with a small scene and scripted key presses, so that the
 * controls change the same state that the file tests read.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/audio/audio_service.hpp"
#include "platform/input/input.hpp"
#include "settings/desktop_settings.hpp"
#include "platform/text/text.hpp"
#include "settings/settings_screen.hpp"
#include "settings_fixture.hpp"
#include "state/game_state.hpp"

namespace crease::test {
namespace {

using S = DesktopSettingsState;
using K = KeyBindingsState;

class DesktopSettingsTest : public SettingsTest {
protected:
    // Nothing in the fixture makes config/crease. write() creates it for the load tests, and the
    // save test depends on save() creating it.
    std::filesystem::path path() const { return folder_ / "config" / "crease" / "settings.json"; }
    void write(const std::string& text) {
        std::filesystem::create_directories(path().parent_path());
        std::ofstream(path()) << text;
    }
    std::string read() const {
        std::ifstream in(path());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The level starts at 1 dB, a value none of the tests expects, so a parameter that cannot be
    // read does not pass for 0 or -80. A failed read names the parameter and lets the test go on.
    float level(const char* parameter) {
        float db = 1;
        EXPECT_TRUE(runtime->requireService<AudioService>().mixer().getFloat(parameter, db)) << parameter;
        return db;
    }
};

// A round trip: set values, save, reset the process, load, compare.
TEST_F(DesktopSettingsTest, SavedSettingsComeBackAndTheSaveFilesAreLeftAlone) {
    S::musicVolume = 0.3f;
    S::effectsVolume = 0;
    S::fullscreen = true;
    S::textSpeed = 18;
    S::reduceMotion = true;
    S::adsProvider = "none";
    K::secondKeys[0] = "j";
    K::secondKeys[5] = "p";
    // Taken before resetAll(), so that the last comparison is with the values set above and not
    // with the defaults the reset puts back.
    const nlohmann::json written = DesktopSettings::toJson();
    ASSERT_TRUE(DesktopSettings::save(path()));
    EXPECT_EQ(nlohmann::json::parse(read()), written);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path().parent_path()), {}), 1)
        << "no temporary file is left beside it";
    ProcessState::resetAll();
    DesktopSettings::load(path());
    EXPECT_EQ(DesktopSettings::toJson(), written);
    // saved() looks directly in the data folder, where the game's own save files would be, while
    // the settings file lies two folders deeper.
    EXPECT_FALSE(saved("config.dat") || saved("starsData.dat") || saved("mobile.dat"));
}

// Each case holds one fault, which must leave every setting at its default and give exactly one
// log line that names the culprit. The last file mixes good and bad values to show that each is
// judged by itself.
TEST_F(DesktopSettingsTest, BadValuesFallBackOneByOneAndAreLogged) {
    struct Case {
        const char* json;
        const char* logged;  // a word of the log line
    };
    const Case cases[] = {
        {R"({"musicVolume": 1.5})", "musicVolume"},
        {R"({"musicVolume": "loud"})", "musicVolume"},
        {R"({"effectsVolume": -0.1})", "effectsVolume"},
        {R"({"textSpeed": 25})", "textSpeed"},
        {R"({"fullscreen": "yes"})", "fullscreen"},
        {R"({"reduceMotion": 1})", "reduceMotion"},
        {R"({"adsProvider": "elsewhere"})", "adsProvider"},
        {R"({"volume": 1})", "volume"},
        {R"({"keys": {"jump": "j"}})", "keys.jump"},
        {R"({"keys": {"foldLeft": "left"}})", "keys.foldLeft"},
        {R"({"keys": {"foldLeft": "not a key"}})", "keys.foldLeft"},
        {R"({"keys": {"foldLeft": 7}})", "keys.foldLeft"},
        {R"({"keys": {"foldLeft": "j", "foldRight": "j"}})", "keys.foldRight"},
        {R"({"keys": ["j"]})", "keys"},
        {R"([1, 2])", "table"},
        {R"({"musicVolume": )", "not read"},
    };
    // The reference for every case, read before the first load while the values are still the
    // starting ones.
    const nlohmann::json defaults = DesktopSettings::toJson();
    for (const Case& c : cases) {
        write(std::string(c.json));
        // Cleared before each load, so that the count of one below belongs to this case alone.
        logLines.clear();
        DesktopSettings::load(path());
        nlohmann::json got = DesktopSettings::toJson();
        // When foldLeft and foldRight both ask for "j", the first keeps it and the second is
        // refused. Blanking the kept key lets the same comparison with the defaults serve for
        // every case.
        if (got["keys"]["foldLeft"] == "j") got["keys"]["foldLeft"] = "";
        EXPECT_EQ(got, defaults) << c.json;
        ASSERT_EQ(logLines.size(), 1u) << c.json;
        EXPECT_NE(logLines[0].find(c.logged), std::string::npos) << logLines[0];
    }
    // Music volume 9 is out of range and becomes 1. Restart takes "f5" in slot 4, but pause may
    // not take "r", which is already the first key of restart, so slot 5 stays empty.
    write(R"({"musicVolume": 9, "effectsVolume": 0.25, "keys": {"restart": "f5", "pause": "r"}})");
    DesktopSettings::load(path());
    EXPECT_EQ(S::musicVolume, 1.0f);
    EXPECT_EQ(S::effectsVolume, 0.25f) << "a good value beside a bad one is kept";
    EXPECT_EQ(K::secondKeys[4], "f5");
    EXPECT_EQ(K::secondKeys[5], "");
    EXPECT_NE(read().find("\"musicVolume\": 9"), std::string::npos) << "loading never rewrites the file";
}

TEST_F(DesktopSettingsTest, TheFileLivesInTheXdgConfigFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* file;
    };
    const Case cases[] = {
        {"/tmp/cfg", "/home/p", "/tmp/cfg/crease/settings.json"},
        {"", "/home/p", "/home/p/.config/crease/settings.json"},
        {"relative/cfg", "/home/p", "/home/p/.config/crease/settings.json"},
        {nullptr, "/home/p", "/home/p/.config/crease/settings.json"},
        {nullptr, nullptr, ""},
    };
    // Copied into strings at once, because the setenv calls below may invalidate the pointers that
    // getenv returns.
    const std::string oldXdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    for (const Case& c : cases) {
        c.xdg ? setenv("XDG_CONFIG_HOME", c.xdg, 1) : unsetenv("XDG_CONFIG_HOME");
        c.home ? setenv("HOME", c.home, 1) : unsetenv("HOME");
        EXPECT_EQ(DesktopSettings::file(), std::filesystem::path(c.file)) << (c.xdg ? c.xdg : "(unset)");
    }
    // The last case left both variables unset, so there is no file to write to, and save() counts
    // that as success. This has to run before the environment is put back.
    EXPECT_TRUE(DesktopSettings::save()) << "nothing loaded, nothing written";
    logLines.clear();
    DesktopSettings::load();
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("no config folder"), std::string::npos) << "the player is told once";
    EXPECT_TRUE(S::musicVolume == 1 && K::settingsFile.empty());
    // The environment belongs to the whole process, so later tests would see what the loop left
    // behind. An XDG_CONFIG_HOME that was unset or empty ends up unset.
    oldXdg.empty() ? unsetenv("XDG_CONFIG_HOME") : setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
    setenv("HOME", oldHome.c_str(), 1);
}

// Slot 0 stands beside the "Left" button and slot 4 beside the "r" key, so "j" and "f5" must act
// as those. The volumes go to mixer levels of their own, apart from the on and off switches.
TEST_F(DesktopSettingsTest, SecondKeysWorkBesideTheFirstOnesAndVolumesSitOverTheSwitches) {
    K::secondKeys[0] = "j";
    K::secondKeys[4] = "f5";
    S::musicVolume = 0.5f;
    S::effectsVolume = 0;
    DesktopSettings::apply(*runtime);
    // Half volume is 20 * log10(0.5), about -6.02 dB. Zero has no logarithm, so silence is the
    // fixed floor of -80 dB.
    EXPECT_NEAR(level("LevelBGM"), -6.02f, 0.01f);
    EXPECT_EQ(level("LevelSFX"), -80.0f);
    EXPECT_EQ(level("VolumeBGM"), 0.0f) << "the music switch is the mixer's other level";

    // A separate Input, given the aliases that apply() put on the runtime, so that its frames can
    // be opened by hand without running the game.
    Input in;
    in.setKeyAliases(runtime->input().keyAliases());
    in.beginFrame();
    in.pressKey("j");
    in.pressKey("f5");
    EXPECT_TRUE(in.buttonPressed("Left"));
    EXPECT_TRUE(in.keyPressed("r"));
    // A new frame ends the "pressed" state but not the "held" one, which lasts until the key is
    // released.
    in.beginFrame();
    EXPECT_TRUE(in.buttonHeld("Left"));
    in.releaseKey("j");
    EXPECT_FALSE(in.buttonHeld("Left"));
    in.pressKey("left");
    EXPECT_FALSE(in.buttonHeld("Left")) << "the arrows' own buttons come from the input source";
}

// Drives a settings screen through scripted frames. A test fills keys and opens with frame
// numbers, then calls steps(), and the input script presses the key or opens the prompt when that
// frame comes. Entries must be for frames that have not run yet, so tests count from the clock's
// current frameCount().
class SettingsScreenTest : public DesktopSettingsTest {
protected:
    void SetUp() override {
        DesktopSettingsTest::SetUp();
        // The order of keyLabels is the order of the second keys: "/K2" shows slot 2. Prompt needs
        // no component, since the tests look at whether it is active.
        scene(R"([{"name": "Screen", "components": [{"type": "SettingsScreen", "musicValue": "/Music",
                "musicBar": "/Bar", "keyPrompt": "/Prompt", "motionMark": "/Motion",
                "ON": "art/star.svg", "OFF": "art/lock.svg",
                "keyLabels": ["/K0", "/K1", "/K2", "/K3", "/K4", "/K5"]}]},
            {"name": "Music", "components": [{"type": "Text"}]},
            {"name": "Bar", "components": [{"type": "Image"}]},
            {"name": "Motion", "components": [{"type": "Image"}]},
            {"name": "Prompt"},
            {"name": "K0", "components": [{"type": "Text"}]}, {"name": "K1", "components": [{"type": "Text"}]},
            {"name": "K2", "components": [{"type": "Text"}]}, {"name": "K3", "components": [{"type": "Text"}]},
            {"name": "K4", "components": [{"type": "Text"}]}, {"name": "K5", "components": [{"type": "Text"}]}])");
        // The order matters: the old key is released first, then the new one pressed, and
        // RebindKey runs last. A key and an opening set for the same frame therefore act like a
        // click that opens the prompt. Exchanging down for an empty string keeps a key from being
        // released twice.
        input->script = [this](Input& in, long frame) {
            // Each key is let go of in the frame after its press.
            if (!down.empty()) in.releaseKey(std::exchange(down, ""));
            if (const auto it = keys.find(frame); it != keys.end()) in.pressKey(down = it->second);
            if (const auto it = opens.find(frame); it != opens.end()) screen().RebindKey(it->second);
        };
        // One frame lets the screen start before a test calls its methods.
        steps(1);
    }
    SettingsScreen& screen() { return get<SettingsScreen>("/Screen"); }
    std::string text(const char* path) { return get<Text>(path).text(); }
    std::map<long, std::string> keys;
    std::map<long, int> opens;
    std::string down;
};

// Each step is a tenth, so three steps down from 1 give 0.7, shown as 70%, as the bar's fill and
// as about -3.1 dB.
TEST_F(SettingsScreenTest, VolumeStepsStopAtTheirEndsAndApplyAtOnce) {
    for (int i = 0; i < 3; ++i) screen().MusicVolumeDown();
    EXPECT_FLOAT_EQ(S::musicVolume, 0.7f);
    EXPECT_EQ(text("/Music"), "70%");
    EXPECT_FLOAT_EQ(get<Image>("/Bar").fillAmount, 0.7f);
    EXPECT_NEAR(level("LevelBGM"), 20 * std::log10(0.7f), 1e-3);
    // Seven of these twelve steps reach 0 and the other five must change nothing. The ends are
    // compared exactly, so rounding errors that add up over the steps would fail here.
    for (int i = 0; i < 12; ++i) screen().MusicVolumeDown();
    EXPECT_EQ(S::musicVolume, 0.0f);
    EXPECT_EQ(level("LevelBGM"), -80.0f);
    for (int i = 0; i < 12; ++i) screen().MusicVolumeUp();
    EXPECT_EQ(S::musicVolume, 1.0f) << "ten steps reach the top exactly";
    for (int i = 0; i < 20; ++i) screen().TextSpeedUp();
    EXPECT_EQ(S::textSpeed, S::kMaxTextSpeed);
    screen().ToggleReduceMotion();
    EXPECT_TRUE(S::reduceMotion);
    EXPECT_EQ(get<Image>("/Motion").sprite, screen().ON);
    EXPECT_FALSE(saved("config.dat")) << "nothing is saved before Back";
}

// Opens the prompt for action 2 and offers a key in each of three frames. "j" comes with the
// opening and is ignored, "left" already belongs to the game and the prompt waits on, and "k" is
// taken.
TEST_F(SettingsScreenTest, ASecondKeyIsTheNextFreeKeyPressed) {
    // The control that opens the prompt is pressed in the prompt's first frame, as a click is.
    const long now = runtime->clock().frameCount();
    opens = {{now, 2}};
    keys = {{now, "j"}, {now + 1, "left"}, {now + 2, "k"}};
    steps(1);
    EXPECT_TRUE(find("/Prompt").activeSelf());
    EXPECT_EQ(K::secondKeys[2], "") << "the press that opened the prompt is not taken";
    steps(1);
    EXPECT_EQ(screen().waitingAction(), 2) << "a key the game uses is passed over";
    steps(1);
    EXPECT_EQ(K::secondKeys[2], "k");
    EXPECT_EQ(text("/K2"), "k");
    EXPECT_FALSE(find("/Prompt").activeSelf());
    EXPECT_EQ(runtime->input().keyAliases().size(), 1u);

    struct Case {
        int action;
        const char* key;
        const char* kept;
    };
    // The cases build on each other, starting with "k" in slot 2. Escape leaves it there, action 0
    // may not have it while slot 2 holds it, backspace empties slot 2, and then the same request
    // by action 0 succeeds. Changing their order changes the expected results.
    const Case cases[] = {
        {2, "escape", "k"}, {0, "k", ""}, {2, "gamepad b", "k"}, {2, "backspace", ""}, {0, "k", "k"}};
    for (const Case& c : cases) {
        // The key comes one frame after the opening, because a press in the opening frame is not
        // taken. The two steps run both frames.
        const long f = runtime->clock().frameCount();
        opens = {{f, c.action}};
        keys = {{f + 1, c.key}};
        steps(2);
        EXPECT_EQ(K::secondKeys[static_cast<std::size_t>(c.action)], c.kept) << c.key;
    }
    EXPECT_EQ(screen().waitingAction(), -1);
    // There are six actions, 0 to 5, so 6 is the first index past the end.
    EXPECT_THROW(screen().RebindKey(6), std::out_of_range);
}

}  // namespace
}  // namespace crease::test
