#include <gtest/gtest.h>

#include <string>

#include "platform/text/rich_text_label.hpp"
#include "state/game_state.hpp"
#include "story/story_sound.hpp"
#include "support/screen_fixture.hpp"

namespace crease::test {
namespace {

// The shipped first story, played in the game's own runtime.
class StoryScreen : public ScreenFixture {
protected:
    RichTextLabel& dialogue() {
        return runtime->activeScene().find("UI/Box/Text")->requireComponent<RichTextLabel>();
    }
    int lastAlpha() {
        RichTextLabel& l = dialogue();
        const int last = l.characterCount() - 1;
        return l.vertexColors()[static_cast<std::size_t>(l.characterInfo(last).vertexIndex)].a;
    }
    void tap() {
        input->then([](Input& in) {
            in.movePointer({640, 420});
            in.pressPointer();
        });
        frames(1);
        input->then([](Input& in) { in.releasePointer(); });
        frames(1);
    }
};

// A tap while a line is still appearing goes on at once: the next line replaces it from nothing
// and takes the next voice clip.
TEST_F(StoryScreen, ATapDuringTheRevealShowsTheNextLineAtOnce) {
    load("Chapter1Story");
    frames(70);  // the opening second, then the box and the first line
    const std::string first = dialogue().text();
    ASSERT_EQ(first.rfind("On a sunny windowsill", 0), 0u) << first;
    EXPECT_EQ(lastAlpha(), 0) << "the line is still appearing";
    auto& voice = runtime->activeScene().find("Voice")->requireComponent<StorySound>();
    EXPECT_EQ(voice.counter, 1);
    tap();
    EXPECT_EQ(dialogue().text().rfind("But the notebook was not empty.", 0), 0u) << dialogue().text();
    EXPECT_EQ(lastAlpha(), 0);
    EXPECT_EQ(voice.counter, 2);
    EXPECT_TRUE(logLines.empty()) << logLines[0];
}

}  // namespace
}  // namespace crease::test
