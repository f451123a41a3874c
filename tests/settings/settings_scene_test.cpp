/*
 * Plays through the game's own settings scene with keys, gamepad and mouse, starting from the main
 * menu. SettingsScene loads the desktop settings from a scratch path, opens the scene and leaves
 * each test to work the controls. The results are read from the process-wide state, the mixer, the
 * visible texts and the two files, config.dat and settings.json.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/audio_service.hpp"
#include "platform/render/render_service.hpp"
#include "settings/desktop_settings.hpp"
#include "settings/language_selector.hpp"
#include "settings/resolution_manager.hpp"
#include "settings/sound_manager.hpp"
#include "state/game_state.hpp"
#include "state/save_manager.hpp"
#include "support/screen_fixture.hpp"

namespace crease::test {
namespace {

using ::testing::Contains;
using ::testing::Not;
using K = KeyBindingsState;

// The size is read first to make room for the bytes, and file_size throws if the file is missing,
// so config.dat has to exist before the first call.
std::string readFile(const std::filesystem::path& file) {
    std::string bytes(std::filesystem::file_size(file), '\0');
    std::ifstream(file, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// The shipped settings screen, reached from the title screen, worked as a player would.
class SettingsScene : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // This load also tells the settings which file they belong to: Back is given no path, yet
        // it must write to this one.
        DesktopSettings::load(settingsFile());
        load("MainMenu");
        click("Settings");
        ASSERT_EQ(scene(), "Settings");
    }
    std::filesystem::path settingsFile() const { return folder_ / "config" / "settings.json"; }
    float level(const char* parameter) {
        // Starts at a value no test expects, so a failed read is not taken for a real level.
        float db = 1;
        EXPECT_TRUE(runtime->requireService<AudioService>().mixer().getFloat(parameter, db)) << parameter;
        return db;
    }
};

TEST_F(SettingsScene, KeysAndGamepadWorkTheSwitchesAndBackSavesBothFiles) {
    const std::string configBefore = readFile(folder_ / "config.dat");
    key("return");
    EXPECT_FALSE(SoundManager::BGM) << "the music switch has the focus first";
    EXPECT_EQ(level("VolumeBGM"), -80.0f);
    // Moves from the music switch to the button that raises the music volume. It is already at 1,
    // so the press changes nothing; the button to its left then lowers it to 0.9.
    button("Down");
    button("Right");
    key("gamepad a");
    EXPECT_EQ(DesktopSettingsState::musicVolume, 1.0f) << "the top of the range";
    button("Left");
    key("space");
    EXPECT_FLOAT_EQ(DesktopSettingsState::musicVolume, 0.9f);
    EXPECT_EQ(readFile(folder_ / "config.dat"), configBefore) << "nothing saved before Back";

    key("gamepad b");
    EXPECT_EQ(scene(), "MainMenu");
    ASSERT_TRUE(std::filesystem::exists(settingsFile()));
    // Clears the values in memory, so what follows comes from the files: the music switch from
    // config.dat, the volume from settings.json.
    ProcessState::resetAll();
    ASSERT_TRUE(SaveManager::LoadConfiguration());
    EXPECT_FALSE(SoundManager::BGM);
    DesktopSettings::load(settingsFile());
    EXPECT_FLOAT_EQ(DesktopSettingsState::musicVolume, 0.9f);
}

TEST_F(SettingsScene, TheMouseChoosesQualityLanguageAndASecondKey) {
    click("Half");
    EXPECT_EQ(ResolutionManager::quality, 2);
    EXPECT_EQ(runtime->requireService<RenderService>().pictureScale(), 0.5f);

    // An empty second key shows as "-". The click lands on the first such label, which is slot 0,
    // as the "j" below confirms.
    click("-");
    EXPECT_THAT(texts(), Contains("Press the new second key"));
    key("escape");
    EXPECT_EQ(scene(), "Settings") << "Escape leaves the prompt, not the screen";
    EXPECT_THAT(texts(), Not(Contains("Press the new second key")));
    click("-");
    key("j");
    EXPECT_EQ(K::secondKeys[0], "j");
    EXPECT_THAT(texts(), Contains("j"));

    // Choosing a language saves config.dat and loads the scene again. The second key and the
    // quality are not lost by this, because they live in process-wide state and not in the scene.
    click("Español");
    EXPECT_EQ(LanguageSelector::Language, "es");
    EXPECT_TRUE(std::filesystem::exists(folder_ / "config.dat")) << "a language choice is saved at once";
    EXPECT_THAT(texts(), Contains("Ajustes"));
    EXPECT_THAT(texts(), Contains("j")) << "the unsaved changes live on through the reload";
    EXPECT_EQ(ResolutionManager::quality, 2);
    click("English");
    EXPECT_THAT(texts(), Contains("Settings"));
}

}  // namespace
}  // namespace crease::test
