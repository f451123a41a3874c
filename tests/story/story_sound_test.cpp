/*
 * Plays a scene's voice clips through the audio service and measures how long the captured mix is
 * audible. The clips are synthesized notes of different lengths, so the measured time tells which
 * one played. The playback tests need the loopback output and skip themselves without it; the
 * language test only counts the clips chosen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "mechanisms/mechanism_fixture.hpp"
#include "support/audio_capture.hpp"
#include "platform/audio/audio_service.hpp"
#include "state/game_state.hpp"
#include "story/story_sound.hpp"

namespace crease::test {
namespace {

class StorySoundTest : public MechanismTest {
protected:
    void SetUp() override {
        MechanismTest::SetUp();
        // With no attack or release a note is at full level for its whole duration, which lets 0.2
        // s and 0.4 s be measured directly.
        scene(R"([{"name": "Voice", "components": [{"type": "AudioSource"},
            {"type": "StorySound", "SoundClips": [
                {"synth": {"notes": [{"duration": 0.2, "attack": 0, "release": 0}]}},
                {"synth": {"notes": [{"duration": 0.4, "attack": 0, "release": 0}]}}]}]}])");
        frames(1);
    }
    // Seconds of the mix louder than silence over the next frames.
    double heard(int frameCount) {
        AudioService& audio = Runtime::current().requireService<AudioService>();
        frames(frameCount);
        const double seconds = audibleSeconds(audio);
        // Emptying the capture makes each call measure only its own frames.
        audio.clearCapture();
        return seconds;
    }
    // Looked up on each call, so it stays right after a test builds a new scene.
    StorySound& sound() { return get<StorySound>("/Voice"); }
};

TEST_F(StorySoundTest, PlaysEachClipOnceInOrderThenNothing) {
    AudioService& audio = Runtime::current().requireService<AudioService>();
    if (audio.output() != AudioService::Output::Loopback) GTEST_SKIP() << "no loopback device";
    audio.clearCapture();
    audio.setCapture(true);
    sound().PlayNextSound();
    EXPECT_NEAR(heard(60), 0.2, 0.03);
    sound().PlayNextSound();
    EXPECT_NEAR(heard(60), 0.4, 0.03);
    // Both clips are used up: the third call adds no sound and leaves the counter at 2.
    sound().PlayNextSound();
    EXPECT_EQ(heard(60), 0);
    EXPECT_EQ(sound().counter, 2);
}

// The voices follow the script's language; a language without its own list keeps the scene's.
TEST_F(StorySoundTest, TakesTheClipsOfThePlayersLanguage) {
    const char* voices = R"([{"name": "Voice", "components": [{"type": "AudioSource"},
        {"type": "StorySound", "SoundClips": [{"synth": {"notes": [{"duration": 0.1}]}}],
         "SoundClipsESP": [{"synth": {"notes": [{"duration": 0.1}]}}, {"synth": {"notes": [{"duration": 0.2}]}}]}]}])";
    for (const auto& [language, clips] : {std::pair{"es", 2}, std::pair{"en", 1}, std::pair{"fr", 1}}) {
        // The language is set before the scene is built, since the clips are chosen by the end of
        // its first frame.
        LanguageSelectorState::Language = language;
        scene(voices);
        frames(1);
        EXPECT_EQ(sound().SoundClips.size(), static_cast<std::size_t>(clips)) << language;
    }
}

TEST_F(StorySoundTest, StopVoiceCutsTheClip) {
    AudioService& audio = Runtime::current().requireService<AudioService>();
    if (audio.output() != AudioService::Output::Loopback) GTEST_SKIP() << "no loopback device";
    audio.clearCapture();
    audio.setCapture(true);
    sound().PlayNextSound();
    sound().PlayNextSound();
    // Six frames are 0.1 s, well inside the second clip's 0.4 s. Without the stop, far more than
    // 0.15 s would be heard.
    frames(6);
    sound().StopVoice();
    EXPECT_LT(heard(60), 0.15);
}

}  // namespace
}  // namespace crease::test
