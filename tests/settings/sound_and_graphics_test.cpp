/*
 * Drives the sound, graphics, flag and music settings through small scenes built from JSON, and
 * reads the result from the mixer, the requested resolution, the pictures and the audio sources.
 * The fixtures build a scene, and the first step lets its components start before a test reads
 * them. The chosen values live in static fields such as SoundManager::SFX and
 * ResolutionManager::quality, so they outlast the scene that set them, and some tests load a
 * second scene to show it. The settings are changed in memory alone, which the checks for a
 * missing config.dat confirm.
 */
#include <gtest/gtest.h>

#include "platform/animation/animator.hpp"
#include "platform/audio/audio_service.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/backends/application.hpp"
#include "platform/render/render_service.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "settings/bgm_persistence.hpp"
#include "settings/flag_color.hpp"
#include "settings/flag_ui.hpp"
#include "settings/graphics_ui.hpp"
#include "settings/resolution_manager.hpp"
#include "settings/sound_activator.hpp"
#include "settings/sound_manager.hpp"
#include "settings_fixture.hpp"

namespace crease::test {
namespace {

class SoundManagerTest : public SettingsTest {
protected:
    // Music and Effects differ only by the sfx flag on their SoundActivator. The step at the end
    // lets the components start, so a test begins with both switches on and their levels already
    // in the mixer.
    void SetUp() override {
        SettingsTest::SetUp();
        scene(
            R"([{"name": "Sound", "components": [{"type": "SoundManager", "BgmMixer": "BGM", "SfxMixer": "SFX"}]},
            {"name": "Music", "components": [{"type": "Image"},
                {"type": "SoundActivator", "ON": "art/star.svg", "OFF": "art/lock.svg"}]},
            {"name": "Effects", "components": [{"type": "Image"},
                {"type": "SoundActivator", "ON": "art/star.svg", "OFF": "art/lock.svg", "sfx": true}]}])");
        steps(1);
    }
    float level(const char* parameter) {
        // Starts at 1, a level no test here expects, so a getFloat that leaves it untouched cannot
        // pass for a real reading.
        float db = 1;
        EXPECT_TRUE(runtime->requireService<AudioService>().mixer().getFloat(parameter, db)) << parameter;
        return db;
    }
    SoundManager& sound() { return get<SoundManager>("/Sound"); }
};

TEST_F(SoundManagerTest, SwitchesSetTheMixerByTheirTableAndNeverSave) {
    // The two groups have different levels when on, 0 for effects and -4.2 for music, but share
    // -80 when off. Each switch must move its own parameter and leave the other where it was.
    EXPECT_EQ(level("VolumeSFX"), 0.0f);
    EXPECT_EQ(level("VolumeBGM"), -4.2f);
    sound().ChangeValueBGM();
    EXPECT_EQ(level("VolumeBGM"), -80.0f);
    EXPECT_EQ(level("VolumeSFX"), 0.0f);
    sound().ChangeValueSFX();
    EXPECT_EQ(level("VolumeSFX"), -80.0f);
    sound().ChangeValueSFX();
    EXPECT_EQ(level("VolumeSFX"), 0.0f);
    EXPECT_TRUE(SoundManager::SFX);
    EXPECT_FALSE(SoundManager::BGM);
    EXPECT_FALSE(saved("config.dat"));
}

TEST_F(SoundManagerTest, SwitchPicturesFollowTheirSwitchOnlyWhenAsked) {
    // Effects is compared with the sprites of Music as well, which works because both objects name
    // the same two files.
    const SpritePtr on = get<SoundActivator>("/Music").ON, off = get<SoundActivator>("/Music").OFF;
    EXPECT_EQ(picture("/Music"), on);
    EXPECT_EQ(picture("/Effects"), on);
    sound().ChangeValueBGM();
    EXPECT_EQ(picture("/Music"), on) << "the control refreshes its picture itself";
    get<SoundActivator>("/Music").CheckAudioBGM();
    get<SoundActivator>("/Effects").CheckAudioSFX();
    EXPECT_EQ(picture("/Music"), off);
    // Effects was asked to check too, but its switch is still on, so its picture stays.
    EXPECT_EQ(picture("/Effects"), on);
}

TEST_F(SoundManagerTest, AStartedSceneAppliesTheLoadedSwitches) {
    // Set directly and not through ChangeValueSFX, so the mixer still has effects at 0 and the -80
    // below can only come from the new manager's start.
    SoundManager::SFX = false;
    scene(
        R"([{"name": "Sound", "components": [{"type": "SoundManager", "BgmMixer": "BGM", "SfxMixer": "SFX"}]}])");
    steps(1);
    EXPECT_EQ(level("VolumeSFX"), -80.0f);
    EXPECT_EQ(level("VolumeBGM"), -4.2f);
}

TEST_F(SoundManagerTest, AManagerWithoutMixerGroupsEndsItsStep) {
    scene(R"([{"name": "Sound", "components": [{"type": "SoundManager", "SfxMixer": "SFX"}]}])");
    // Compared as a difference, so errors logged earlier do not count.
    const int before = Log::errorCount();
    steps(1);
    EXPECT_EQ(Log::errorCount(), before + 1);
    EXPECT_EQ(level("VolumeSFX"), 0.0f) << "effects are set before the music fails";
}

class ResolutionTest : public SettingsTest {
protected:
    // Takes no step, so a test can still set the static quality before ResolutionManager starts.
    // Low differs from High only by its Low flag.
    void SetUp() override {
        SettingsTest::SetUp();
        scene(R"([{"name": "Graphics", "components": [{"type": "ResolutionManager"}]},
            {"name": "High", "components": [{"type": "Image"},
                {"type": "GraphicsUI", "ON": "art/star.svg", "OFF": "art/lock.svg"}]},
            {"name": "Low", "components": [{"type": "Image"},
                {"type": "GraphicsUI", "ON": "art/star.svg", "OFF": "art/lock.svg", "Low": true}]}])");
    }
    ResolutionManager& manager() { return get<ResolutionManager>("/Graphics"); }
};

TEST_F(ResolutionTest, TheScreenIsTakenOnceAndTheStoredQualityAppliedAtEveryStart) {
    ResolutionManager::quality = 2;
    steps(1);
    EXPECT_TRUE(ResolutionManager::checkedRes);
    EXPECT_EQ(ResolutionManager::res, (ScreenResolution{1280, 720, 60}));
    // 1280 by 720 divided by 2 gives 640 by 360. The screen's 60 is not passed on; the third field
    // of the request is 0.
    EXPECT_EQ(Application::requestedResolution(), (DisplayMode{640, 360, 0}));
    EXPECT_EQ(runtime->requireService<RenderService>().pictureScale(), 0.5f)
        << "the picture is drawn at half";
    manager().setResolution(1);
    EXPECT_EQ(runtime->requireService<RenderService>().pictureScale(), 1.0f);
    manager().setResolution(2);
    // A size unlike the real screen shows whether the second manager takes the screen again, which
    // would bring back 1280 by 720. It keeps this one and applies the divisor 2 set just above:
    // 1080 / 2 = 540 and 2340 / 2 = 1170.
    ResolutionManager::res = {1080, 2340, 60};
    scene(R"([{"name": "Graphics", "components": [{"type": "ResolutionManager"}]}])");
    steps(1);
    EXPECT_EQ(ResolutionManager::res, (ScreenResolution{1080, 2340, 60})) << "not taken again";
    EXPECT_EQ(Application::requestedResolution(), (DisplayMode{540, 1170, 0}));
}

TEST_F(ResolutionTest, DivisorsDivideTheOwnResolutionWithTheRemainderDropped) {
    struct Case {
        ScreenResolution screen;
        int quality;
        DisplayMode asked;
    };
    // The odd screen shows the dropped remainder: 1081 / 2 = 540 and 2341 / 2 = 1170, the same
    // request as for 1080 by 2340.
    const Case cases[] = {
        {{1080, 2340, 60}, 2, {540, 1170, 0}},
        {{1080, 2340, 60}, 1, {1080, 2340, 0}},
        {{1081, 2341, 60}, 2, {540, 1170, 0}},
        {{1920, 1080, 144}, 2, {960, 540, 0}},
    };
    steps(1);
    for (const Case& c : cases) {
        // The step above has already taken the real screen, so res can be replaced here and
        // setResolution divides the new value.
        ResolutionManager::res = c.screen;
        manager().setResolution(c.quality);
        EXPECT_EQ(Application::requestedResolution(), c.asked) << c.screen.width << " / " << c.quality;
        EXPECT_EQ(ResolutionManager::quality, c.quality);
    }
    // The last case left the divisor at 2, so a zero stored before the throw would show in the
    // next check.
    EXPECT_THROW(manager().setResolution(0), std::invalid_argument);
    EXPECT_EQ(ResolutionManager::quality, 2) << "a refused divisor is not kept";
}

TEST_F(ResolutionTest, QualityChoicesShowWhichDivisorIsInUse) {
    steps(1);
    const SpritePtr on = get<GraphicsUI>("/High").ON, off = get<GraphicsUI>("/High").OFF;
    EXPECT_EQ(picture("/High"), on);
    EXPECT_EQ(picture("/Low"), off);
    manager().setResolution(2);
    // The pictures follow the divisor in use and not the method called: with 2 in use, SetHigh
    // shows OFF and SetLow shows ON.
    get<GraphicsUI>("/High").SetHigh();
    get<GraphicsUI>("/Low").SetLow();
    EXPECT_EQ(picture("/High"), off);
    EXPECT_EQ(picture("/Low"), on);
    EXPECT_FALSE(saved("config.dat"));
}

class FlagTest : public SettingsTest {
protected:
    // Takes no step, so a test can set FlagColor::Color before the control and the goal's flag
    // start.
    void SetUp() override {
        SettingsTest::SetUp();
        scene(R"([{"name": "Choice", "components": [{"type": "Image"}, {"type": "FlagUI",
                "Red": "art/flags/flag_red.svg", "Yellow": "art/flags/flag_yellow.svg",
                "Cyan": "art/flags/flag_cyan.svg"}]},
            {"name": "Goal", "template": "templates/goal.json"}])");
    }
    FlagUI& choice() { return get<FlagUI>("/Choice"); }
};

TEST_F(FlagTest, OnlyTheThreeExactColoursChangeThePicture) {
    steps(1);
    struct Case {
        float color;
        // A pointer to member, so the table can name a sprite field and the loop reads it from the
        // live FlagUI.
        SpritePtr FlagUI::*shown;
    };
    // The order of the rows matters, because a value that is no exact colour keeps the picture of
    // the row before: 1.5 stays Yellow after 1, -1 and 3 stay Cyan after 2, and 0.0001 stays Red
    // after 0.
    const Case cases[] = {{1, &FlagUI::Yellow},   {1.5f, &FlagUI::Yellow}, {2, &FlagUI::Cyan},
                          {-1, &FlagUI::Cyan},    {3, &FlagUI::Cyan},      {0, &FlagUI::Red},
                          {0.0001f, &FlagUI::Red}};
    EXPECT_EQ(picture("/Choice"), choice().Red);
    for (const Case& c : cases) {
        choice().SetFlagColor(c.color);
        EXPECT_EQ(picture("/Choice"), choice().*c.shown) << c.color;
        EXPECT_EQ(FlagColor::Color, 0) << "showing a colour does not choose it";
    }
}

TEST_F(FlagTest, TheChosenColourReachesEveryGoalFlagAndOddValuesPassUnchanged) {
    FlagColor::Color = 1;
    steps(2);
    EXPECT_EQ(picture("/Choice"), choice().Yellow);
    Animator& flag = get<Animator>("/Goal/Flag");
    EXPECT_EQ(flag.currentStateName(), "Yellow");
    // Compared by file, as the flag's sprite need not be the same handle as the one FlagUI holds.
    EXPECT_EQ(get<SpriteRenderer>("/Goal/Flag").sprite->file(), choice().Yellow->file());

    choice().SetFlagColorValue(2);
    EXPECT_EQ(FlagColor::Color, 2);
    EXPECT_EQ(picture("/Choice"), choice().Cyan);
    get<FlagColor>("/Goal/Flag").SetColorFlag();
    steps(1);
    EXPECT_EQ(flag.currentStateName(), "Cyan");

    // 7 matches no picture, so the control keeps Cyan from the choice of 2, yet the number itself
    // is stored and handed to the animator as it is.
    choice().SetFlagColorValue(7);
    get<FlagColor>("/Goal/Flag").SetColorFlag();
    EXPECT_EQ(FlagColor::Color, 7);
    EXPECT_EQ(picture("/Choice"), choice().Cyan);
    EXPECT_EQ(flag.GetInteger("Color"), 7);
    EXPECT_FALSE(saved("config.dat"));
}

class BGMPersistenceTest : public SettingsTest {
protected:
    // The raw strings carry their own JSON quotes, because musicScene pastes the clip into the
    // text as it stands.
    static constexpr const char* kLow = R"("audio/menu_tune.json")";
    static constexpr const char* kHigh = R"("audio/roll.json")";
    // A scene whose music object sits under a parent, as a scene's menu would hold it.
    void musicScene(const char* clip) {
        const std::string json =
            std::string(R"([{"name": "Menu", "children": [{"name": "Music", "components": [
            {"type": "AudioSource", "loop": true, "playOnAwake": true, "clip": )") +
            clip + R"(}, {"type": "BGMPersistence"}]}]}])";
        scene(json.c_str());
        steps(1);
    }
    GameObject* kept() { return BGMPersistence::current.tryGet(); }
};

TEST_F(BGMPersistenceTest, MusicPlaysOnThroughScenesOfTheSameClipAndChangesWithAnother) {
    musicScene(kLow);
    // Serves as the identity of the first music object. Once the scene with another clip has
    // loaded it is only compared and not followed, since the object may be gone.
    GameObject* first = kept();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), nullptr) << "stands at the top of the scene";
    ASSERT_TRUE(first->requireComponent<AudioSource>().isPlaying());

    musicScene(kLow);
    EXPECT_EQ(kept(), first);
    EXPECT_TRUE(first->requireComponent<AudioSource>().isPlaying());
    EXPECT_EQ(runtime->activeScene().find("/Menu/Music"), nullptr) << "the second scene's own is gone";

    // With another clip the outcome turns round: the new scene's object becomes the kept one, and
    // bgm holds its clip.
    musicScene(kHigh);
    ASSERT_NE(kept(), nullptr);
    EXPECT_NE(kept(), first);
    EXPECT_EQ(BGMPersistence::bgm, kept()->requireComponent<AudioSource>().clip);
    EXPECT_TRUE(kept()->requireComponent<AudioSource>().isPlaying());
}

}  // namespace
}  // namespace crease::test
