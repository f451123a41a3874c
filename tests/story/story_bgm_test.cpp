/*
 * Checks how StoryBGM drives the AudioSource on the same object: which clip plays, how a fade
 * lowers the volume, and how the next track ends that fade. Each test starts from a scene with two
 * synthesized tracks and moves time on by physics steps.
 */
#include <gtest/gtest.h>

#include "mechanisms/mechanism_fixture.hpp"
#include "platform/audio/audio_source.hpp"
#include "story/story_bgm.hpp"

namespace crease::test {
namespace {

class StoryBGMTest : public MechanismTest {
protected:
    void SetUp() override {
        MechanismTest::SetUp();
        scene(R"([{"name": "Music", "components": [{"type": "AudioSource", "loop": true},
            {"type": "StoryBGM", "speedFade": 1, "bgm": [
                {"synth": {"notes": [{"duration": 30, "freq": 220}]}},
                {"synth": {"notes": [{"duration": 30, "freq": 330}]}}]}]}])");
        steps(1);
    }
    StoryBGM& bgm() { return get<StoryBGM>("/Music"); }
    AudioSource& music() { return get<AudioSource>("/Music"); }
};

TEST_F(StoryBGMTest, TracksPlayInOrderFromTheFirstAndTheLastPlaysOn) {
    bgm().PlayNextBgm();
    EXPECT_EQ(music().clip, bgm().bgm[0]);
    EXPECT_TRUE(music().isPlaying());
    bgm().PlayNextBgm();
    EXPECT_EQ(music().clip, bgm().bgm[1]);
    // Lowered so that the next call must put the volume back to 1 even though no track is left to
    // change to.
    music().volume = 0.5f;
    bgm().PlayNextBgm();
    EXPECT_EQ(music().clip, bgm().bgm[1]);
    EXPECT_TRUE(music().isPlaying());
    EXPECT_EQ(music().volume, 1.0f);
}

TEST_F(StoryBGMTest, FadeFallsByTheSameShareEachPhysicsStep) {
    bgm().PlayNextBgm();
    bgm().FadeMusic();
    EXPECT_FLOAT_EQ(music().volume, 0.98f) << "the first pass runs at once";
    steps(10);
    EXPECT_NEAR(music().volume, std::pow(0.98f, 11.0f), 1e-4);
    // Passes so far are 1 + 10 + 137 = 148, and 0.98^148 is about 0.0503. One more gives about
    // 0.0493, below the limit, and the step after that sets 0.
    steps(137);
    EXPECT_GT(music().volume, 0.05f);
    steps(1);
    EXPECT_LE(music().volume, 0.05f) << "149 steps from 1 to 0.05";
    EXPECT_GT(music().volume, 0.0f);
    steps(1);
    EXPECT_EQ(music().volume, 0.0f);
}

TEST_F(StoryBGMTest, PlayingTheNextTrackEndsTheFade) {
    bgm().PlayNextBgm();
    bgm().FadeMusic();
    steps(20);
    bgm().PlayNextBgm();
    EXPECT_EQ(music().volume, 1.0f);
    EXPECT_EQ(music().clip, bgm().bgm[1]);
    // A fade still running would lower the volume during these steps.
    steps(20);
    EXPECT_EQ(music().volume, 1.0f);
}

}  // namespace
}  // namespace crease::test
