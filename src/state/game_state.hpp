#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/checked_array.hpp"
#include "platform/base/math_types.hpp"
#include "platform/objects/event.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Animator;
class AudioClip;
class CameraShake;
class GameObject;
class LanguageSelector;

// The game's process-wide values, in one table grouped by the class that owns each value.
// Each owner inherits its group, so `SlimeLaunch::slimeTime` reads as it always has, while a
// lower layer (the fold reading the launcher's hold timer) names the group and needs nothing of
// the owner. resetValues() holds each group's initial values: they are set when the process
// starts, and again when a test calls ProcessState::resetAll(). `TimeManager::paused` is not
// here: it is the game clock's pause hold, kept by the clock.

enum class SwipeDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

// One recognised touch swipe, in screen pixels with y growing upwards.
struct SwipeData {
    Vec2 StartPosition;  // the finger's latest position
    Vec2 EndPosition;    // where the swipe was measured from
    SwipeDirection Direction = SwipeDirection::Up;
};

struct ScreenResolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    bool operator==(const ScreenResolution&) const = default;
};

// Stage play.

struct FoldingScriptState {
    static inline bool CanUpdate;  // a fold may start now
    static inline bool isFolding;  // a fold animation is running
    static void resetValues() {
        CanUpdate = true;
        isFolding = false;
    }
};

struct GoalScriptState {
    static inline bool cleared;  // the current stage is cleared
    static void resetValues() { cleared = false; }
};

struct StarSystemState {
    // Best number of stars taken in each stage, by the stage's build index.
    static inline CheckedArray<std::uint8_t, 512> StagesStars;
    // Sum of StagesStars as computed when a star system last started.
    static inline std::int32_t TotalStars;
    // Stars picked up so far in the running stage attempt.
    static inline std::uint8_t starPicked;
    static void resetValues() {
        StagesStars.fill(0);
        TotalStars = 0;
        starPicked = 0;
    }
};

struct SlimeLaunchState {
    // Game time the primary button has been held over a launcher that can shoot; the fold
    // reads it to leave the pointer to the launcher.
    static inline float slimeTime;
    static void resetValues() { slimeTime = 0.0f; }
};

struct CameraShakeState {
    static inline Ref<CameraShake> cam;  // the camera shaker of the current scene
    static void resetValues() { cam = {}; }
};

struct BlackFadeState {
    static inline Ref<Animator> animBlock;  // the block-fade overlay of the current scene
    static void resetValues() { animBlock = {}; }
};

struct SwipeDetectorState {
    // Listeners of recognised swipes. It always holds at least its first, do-nothing handler,
    // so raising it needs no check.
    static inline Event<SwipeData> OnSwipe;
    static void resetValues();
};

// Progress and selection.

struct UnlockerStageState {
    static inline CheckedArray<bool, 20> isWatched;  // chapter story watched, by chapter
    static void resetValues() { isWatched.fill(false); }
};

struct FirstLookStoryState {
    // The chapter's story scene was opened in this run, by chapter.
    static inline CheckedArray<bool, 20> isWatched;
    static void resetValues() { isWatched.fill(false); }
};

struct SelectionScreenState {
    static inline std::int32_t chapterToShow;
    static inline bool storyFromSelection;  // the running story was opened by the selection's story button
    static void resetValues() {
        chapterToShow = 0;
        storyFromSelection = false;
    }
};

// Ads and hints.

struct HintStagesState {
    static inline CheckedArray<bool, 512> StagesHint;  // hint of a stage unlocked, by build index
    // The hint was on screen in this run, by build index: a clear after it counts as helped.
    static inline CheckedArray<bool, 512> shownThisRun;
    static void resetValues() {
        StagesHint.fill(false);
        shownThisRun.fill(false);
    }
};

struct PrivacyPoliciesState {
    static inline bool Privacy;  // privacy consent given
    static void resetValues() { Privacy = false; }
};

struct ShowAdsState {
    static constexpr std::string_view placement = "video";  // the interstitial
    static constexpr std::string_view rewardedPlacement = "rewardedVideo";
    static constexpr std::int32_t kDeathsPerVideo = 7;
    static constexpr std::int32_t kStagesPerVideo = 3;
    static inline bool BuildAd;                   // interstitial videos enabled; nothing changes it
    static inline std::int32_t iterations;        // deaths since the last interstitial of deaths
    static inline std::int32_t stagesIterations;  // stages since the last interstitial of stages
    static void resetValues() {
        BuildAd = true;
        iterations = 0;
        stagesIterations = 0;
    }

    // Counts one death; the death sequence calls it. Every seventh count shows the
    // interstitial and pauses the game until the video ends.
    static void ShowAdCounterResetStatic();
    static void deathCounterCheck();
    static void stageCounterCheck();
    // Asks the ads service for a placement.
    static void showPlacement(std::string_view placementId);
    // The pause of an interstitial: the pause flag, and the clock's interstitial hold, which
    // the reload after a death leaves on until the video ends.
    static void pauseForInterstitial();
};

// Settings.

struct ResolutionManagerState {
    static inline std::int32_t quality;  // screen resolution divisor: 1 full, 2 half
    static inline ScreenResolution res;  // the screen's resolution as taken once per process
    static inline bool checkedRes;       // res has been taken
    static void resetValues() {
        quality = 1;
        res = {};
        checkedRes = false;
    }
};

struct FlagColorState {
    static inline std::int32_t Color;  // 0 red, 1 yellow, 2 cyan
    static void resetValues() { Color = 0; }
};

struct SoundManagerState {
    static inline bool SFX;  // sound effects on
    static inline bool BGM;  // music on
    static void resetValues() {
        SFX = true;
        BGM = true;
    }
};

struct LanguageSelectorState {
    // The languages the game has texts in; the first is the one of a first start.
    static constexpr std::array<std::string_view, 2> kLanguages{"en", "es"};
    static inline std::string Language;  // language code of the texts: "en" or "es"
    static inline Ref<LanguageSelector> changer;
    static void resetValues() {
        Language = "en";
        changer = {};
    }
};

struct BGMPersistenceState {
    static inline std::shared_ptr<const AudioClip> bgm;  // the clip of the music kept across loads
    static inline Ref<GameObject> current;               // the music object kept across loads
    static void resetValues() {
        bgm = {};
        current = {};
    }
};

// Desktop settings the save files have no room for; kept in the player's settings file, never in
// the save files, whose bytes stay as they are.
struct DesktopSettingsState {
    static constexpr float kMaxTextSpeed = 24;  // the story's reveal tick is 0.25 - 0.01 * speed s
    static inline float musicVolume;            // 0..1, on top of the music switch
    static inline float effectsVolume;          // 0..1, on top of the effects switch
    static inline bool fullscreen;
    static inline float textSpeed;          // the story's FadeSpeed, 0..kMaxTextSpeed
    static inline bool reduceMotion;        // no wobble, curl, spinning or camera shake
    static inline std::string adsProvider;  // "local" (cards drawn by the game) or "none"
    static void resetValues() {
        musicVolume = 1;
        effectsVolume = 1;
        fullscreen = false;
        textSpeed = 10;
        reduceMotion = false;
        adsProvider = "local";
    }
};

// The player's second key for each bindable action, in the order of kActions; empty: none.
// The first keys (arrows and W A S D, R, Escape) and the gamepad's buttons always work.
struct KeyBindingsState {
    struct Action {
        std::string_view name;    // in the settings file
        std::string_view target;  // the named button or key it presses
        bool button;
    };
    static constexpr std::array<Action, 6> kActions{{{"foldLeft", "Left", true},
                                                     {"foldRight", "Right", true},
                                                     {"foldUp", "Up", true},
                                                     {"foldDown", "Down", true},
                                                     {"restart", "r", false},
                                                     {"pause", "escape", false}}};
    static inline std::array<std::string, kActions.size()> secondKeys;
    // The settings file the desktop settings were loaded from, where they are saved; empty
    // (headless runs, tests) keeps the player's file out of reach.
    static inline std::string settingsFile;
    static void resetValues() {
        secondKeys.fill("");
        settingsFile.clear();
    }
};

// Story.

struct StoryInputLockerState {
    static inline bool swipeLock;      // page turns of the story are locked
    static inline bool storyTextLock;  // taps that advance the story are locked
    static void resetValues() {
        swipeLock = false;
        storyTextLock = false;
    }
};

struct VNTextReaderState {
    // Index of the next story script line to hand out; one value for all readers.
    static inline std::int32_t _pointer;
    static void resetValues() { _pointer = 0; }
};

// Effects.

struct RandomRotationPerSecondsState {
    static inline float delay;
    static void resetValues() { delay = 0.5f; }
};

}  // namespace crease
