/*
 * Measures playback by listening to the mixed output and timing how long it is audible, which
 * checks pitch and mixer volume on the final sound. Those tests need the loopback output and are
 * skipped without it. The silent output is checked through isPlaying alone, and decoding is
 * checked on the samples of a loaded clip.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/presentation_fixture.hpp"
#include "support/audio_capture.hpp"
#include "platform/objects/runtime.hpp"

namespace crease::test {
namespace {

// Supplies a generated tone and a way to time it. The tone has 22050 samples at 44100 per second,
// so it lasts 0.5 s at pitch 1, and its peak of 12000 stays well below the 16-bit limit.
class AudioTest : public PresentationTest {
protected:
    // The span of the captured mix louder than silence, in seconds.
    double heard(AudioSource& s, int frameCount) {
        AudioService& audio = Runtime::current().requireService<AudioService>();
        // Sound captured earlier is dropped and capture is switched on before Play, so that the
        // measurement covers this playback from its beginning.
        audio.clearCapture();
        audio.setCapture(true);
        s.Play();
        frames(frameCount);
        return audibleSeconds(audio);
    }
    AudioSource& tone(const char* group) {
        AudioSource& s = object("Source").addComponent<AudioSource>();
        std::vector<std::int16_t> samples(22050);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>(
                12000 * std::sin(2 * 3.14159265 * 440 * static_cast<double>(i) / 44100));
        s.clip = AudioClip::fromSamples(samples, 44100, "tone");
        s.outputAudioMixerGroup = {group};
        return s;
    }
};

TEST_F(AudioTest, PitchTwoEndsInHalfTheTime) {
    if (Runtime::current().requireService<AudioService>().output() != AudioService::Output::Loopback)
        GTEST_SKIP() << "no loopback device";
    AudioSource& s = tone("SFX");
    // 60 frames are 1 s, leaving room for the whole 0.5 s tone and for the source to stop by
    // itself.
    EXPECT_NEAR(heard(s, 60), 0.5, 0.02);
    EXPECT_FALSE(s.isPlaying());
    s.pitch = 2;
    EXPECT_NEAR(heard(s, 60), 0.25, 0.02);
}

TEST_F(AudioTest, MinusEightyDecibelsSilencesTheGroup) {
    if (Runtime::current().requireService<AudioService>().output() != AudioService::Output::Loopback)
        GTEST_SKIP() << "no loopback device";
    AudioSource& s = tone("BGM");
    AudioMixer& mixer = s.outputAudioMixerGroup.audioMixer();
    ASSERT_TRUE(mixer.setFloat("VolumeBGM", -80));
    EXPECT_EQ(heard(s, 40), 0);
    EXPECT_TRUE(mixer.setFloat("VolumeBGM", 0));
    EXPECT_GT(heard(s, 40), 0.4);
    // Turning down SFX must leave this source audible, because it plays through the BGM group.
    EXPECT_TRUE(mixer.setFloat("VolumeSFX", -80));  // another group
    EXPECT_GT(heard(s, 40), 0.4);
    EXPECT_FALSE(mixer.setFloat("NoSuchParameter", 0));
}

TEST_F(AudioTest, WithoutADeviceSourcesFollowTheClock) {
    // The silent service is installed before the source is created and played, so the whole
    // playback runs on it.
    runtime->addService(AudioService::open(AudioService::Output::Silent));
    AudioSource& s = tone("SFX");
    s.pitch = 2;
    s.Play();
    // At pitch 2 the 0.5 s tone takes 0.25 s, or 15 frames: still playing after 14 and finished
    // after 16.
    frames(14);
    EXPECT_TRUE(s.isPlaying());
    frames(2);
    EXPECT_FALSE(s.isPlaying());
}

// A stereo tone in the left channel only: mixed down, it keeps its length and half its level.
TEST_F(AudioTest, OggVorbisDecodesToMonoAndBadFilesSayWhy) {
    const AudioClipPtr clip = AudioClip::load("left_tone.ogg");
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_NEAR(clip->length(), 0.2, 0.01);
    // The projection compares magnitudes, but max returns the sample itself, which may be
    // negative; hence the second abs below.
    const auto peak = std::ranges::max(clip->samples(), {}, [](std::int16_t v) { return std::abs(v); });
    EXPECT_NEAR(std::abs(peak), 0.25 * 32767, 0.05 * 32767);
    // One file exists but has the wrong content and the other does not exist; either way the error
    // must name the file.
    for (const char* bad : {"not_ogg.ogg", "missing.ogg"}) {
        try {
            AudioClip::load(bad);
            ADD_FAILURE() << bad << " loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace crease::test
