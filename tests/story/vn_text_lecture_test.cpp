#include <gtest/gtest.h>

#include "mechanisms/mechanism_fixture.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/render_service.hpp"
#include "platform/text/rich_text_label.hpp"
#include "state/game_state.hpp"
#include "story/vn_text_lecture.hpp"

namespace crease::test {
namespace {

using VNStory::VNTextLecture;

class TextLectureTest : public MechanismTest {
protected:
    void build(const char* lectureFields = "") {
        scene((std::string(R"([
            {"name": "Typing", "components": [{"type": "AudioSource",
                "clip": {"synth": {"notes": [{"duration": 0.05}]}}}]},
            {"name": "Label", "components": [{"type": "RichTextLabel", "fontSize": 40},
                {"type": "VNTextLecture", "source": "/Typing")") +
               lectureFields + "}]}]")
                  .c_str());
        frames(1);
    }
    VNTextLecture& lecture() { return get<VNTextLecture>("/Label"); }
    RichTextLabel& label() { return get<RichTextLabel>("/Label"); }
    AudioSource& typing() { return get<AudioSource>("/Typing"); }
    // The alpha of each character's four vertices, which the reveal keeps equal.
    std::vector<int> alphas() {
        std::vector<int> out;
        for (int i = 0; i < label().characterCount(); ++i) {
            const auto first = static_cast<std::size_t>(label().characterInfo(i).vertexIndex);
            for (std::size_t k = 1; k < 4; ++k)
                EXPECT_EQ(label().vertexColors()[first + k].a, label().vertexColors()[first].a);
            out.push_back(label().vertexColors()[first].a);
        }
        return out;
    }
};

TEST_F(TextLectureTest, LettersStartOneATickAndRiseByTheStep) {
    build();
    const std::uint32_t before = label().colorVersion();
    lecture().NewLineText("abc", 0);
    EXPECT_EQ(alphas(), (std::vector<int>{25, 0, 0})) << "the first tick runs at once";
    EXPECT_GT(label().colorVersion(), before);
    frames(14);  // 0.233 s
    EXPECT_EQ(alphas(), (std::vector<int>{25, 0, 0}));
    frames(1);  // 0.25 s: the tick of 0.24 s has come
    EXPECT_EQ(alphas(), (std::vector<int>{50, 25, 0}));
    frames(15 * 10);
    EXPECT_EQ(alphas(), (std::vector<int>{255, 255, 250}));
    frames(15);
    EXPECT_EQ(alphas(), (std::vector<int>{255, 255, 255}));
}

TEST_F(TextLectureTest, ABlankGetsNoAlphaButCostsATick) {
    build(R"(, "RolloverCharacterSpread": 1)");
    lecture().NewLineText("a b", 0);
    EXPECT_EQ(alphas(), (std::vector<int>{255, 0, 0})) << "a spread of 1 shows a letter whole";
    frames(15);
    EXPECT_EQ(alphas(), (std::vector<int>{255, 0, 0}));
    frames(15);
    EXPECT_EQ(alphas(), (std::vector<int>{255, 0, 255}));
}

TEST_F(TextLectureTest, ANewTextStartsAfreshFromAlphaZero) {
    build();
    lecture().NewLineText("old text", 0);
    frames(60);
    lecture().NewLineText("new", 0);
    EXPECT_EQ(label().text(), "new");
    EXPECT_EQ(alphas(), (std::vector<int>{25, 0, 0}));
    frames(15);
    EXPECT_EQ(alphas(), (std::vector<int>{50, 25, 0})) << "only the new reveal ticks";
}

TEST_F(TextLectureTest, TypingSoundForEveryLetterButTheLast) {
    build();
    lecture().NewLineText("", 0);
    EXPECT_FALSE(typing().isPlaying()) << "an empty text";
    lecture().NewLineText("a", 0);
    EXPECT_FALSE(typing().isPlaying()) << "a one-letter text";
    EXPECT_EQ(alphas(), (std::vector<int>{25}));
    lecture().NewLineText("ab", 0);
    EXPECT_TRUE(typing().isPlaying());
    EXPECT_GE(typing().pitch, 0.95f);
    EXPECT_LE(typing().pitch, 1.0f);
    frames(6);  // the 0.05 s clip ends
    ASSERT_FALSE(typing().isPlaying());
    frames(9);  // the tick that starts the last letter
    EXPECT_EQ(alphas(), (std::vector<int>{50, 25}));
    EXPECT_FALSE(typing().isPlaying());
}

TEST_F(TextLectureTest, SpeedAndSpreadLimits) {
    build(R"(, "FadeSpeed": 25, "RolloverCharacterSpread": 300)");
    lecture().NewLineText("abc", 0);
    EXPECT_EQ(alphas(), (std::vector<int>{1, 0, 0})) << "the step is at least 1";
    frames(1);
    EXPECT_EQ(alphas(), (std::vector<int>{2, 1, 0})) << "a tick every frame";
}

// The story scenes follow the player's text speed; a label that does not keeps its own.
TEST_F(TextLectureTest, TheTextSpeedSettingSetsTheTickWhereTheLabelFollowsIt) {
    DesktopSettingsState::textSpeed = 20;
    build(R"(, "FadeSpeed": 1, "followTextSpeed": true)");
    EXPECT_EQ(lecture().FadeSpeed, 20);
    lecture().NewLineText("ab", 0);
    frames(4);  // a tick every 0.05 s, three frames and a little
    EXPECT_EQ(alphas(), (std::vector<int>{50, 25}));
    build(R"(, "FadeSpeed": 1)");
    EXPECT_EQ(lecture().FadeSpeed, 1);
}

// The reveal lays its text out before the label is first drawn at its rectangle (a headless
// run draws only the frames it takes pictures of; the dialogue box is drawn empty at first):
// laying it out again there keeps the letters where the reveal has them.
TEST_F(TextLectureTest, ALabelLaidOutAgainForItsRectangleKeepsTheReveal) {
    scene(R"([{"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Typing", "components": [{"type": "AudioSource"}]},
        {"name": "Label", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-90, -60]},
            {"type": "RichTextLabel", "fontSize": 40}, {"type": "VNTextLecture", "source": "/UI/Typing"}]}]}])");
    frames(1);
    auto& render = runtime->requireService<RenderService>();
    auto& lecture = get<VNTextLecture>("/UI/Label");
    auto& label = get<RichTextLabel>("/UI/Label");
    auto lastAlpha = [&label] {
        return label.vertexColors()[static_cast<std::size_t>(label.characterInfo(2).vertexIndex)].a;
    };
    // Never drawn before the text comes: the first drawing lays it out for its rectangle.
    lecture.NewLineText("abc", 0);
    render.drawFrame();
    EXPECT_EQ(lastAlpha(), 0);
    EXPECT_EQ(label.vertexColors()[0].a, 25);
    // Drawn every frame while empty, then the text.
    lecture.NewLineText("", 0);
    render.setDrawEveryFrame(true);
    frames(2);
    lecture.NewLineText("abc", 0);
    frames(1);
    EXPECT_EQ(lastAlpha(), 0);
}

TEST_F(TextLectureTest, ASpreadBelowOneIsRefused) {
    EXPECT_THROW(build(R"(, "RolloverCharacterSpread": 0)"), ContentError);
}

}  // namespace
}  // namespace crease::test
