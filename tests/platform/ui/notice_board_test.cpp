// Notices to the player: over the scene, across scene loads, gone after a few real seconds.
#include <gtest/gtest.h>

#include "platform/time/clock.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/notice_board.hpp"
#include "platform/backends/presentation.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/render/render_service.hpp"
#include "platform/text/text.hpp"
#include "support/runtime_fixture.hpp"
#include "platform/objects/runtime.hpp"

namespace crease::test {
namespace {

// Installs the headless presentation so that a test can read both the notice text and the drawn
// pixels. The base SetUp() runs first, because installPresentation() is given the runtime.
class Notices : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        installPresentation(*runtime, PresentationBackend::Headless);
    }
    // The board's text as the player sees it, or nothing while it is hidden.
    std::string onScreen() {
        // Looks through the roots of the kept objects, not the active scene, and takes the first
        // Text found.
        for (const auto& root : runtime->keptObjects().roots())
            if (auto* text = root->getComponentInChildren<Text>()) return text->text();
        return "";
    }
    Color pixel(int x, int y) { return Runtime::current().requireService<RenderService>().pixel(x, y); }
};

TEST_F(Notices, ANoticeShowsOverTheSceneAndStaysAcrossASceneLoad) {
    // A white overlay filling the screen, on top of everything the scene has.
    GameObject& canvasObject = object("Canvas");
    canvasObject.addComponent<Canvas>().sortingOrder = 1000;
    GameObject& cover = object("Cover", &canvasObject);
    auto& rect = cover.addComponent<RectTransform>();
    // Anchors at opposite corners with a zero sizeDelta stretch the cover over the whole canvas.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    cover.addComponent<Image>().color = {1, 1, 1, 1};

    NoticeBoard::show("Progress could not be saved: No space left on device");
    frames(1);
    EXPECT_EQ(onScreen(), "Progress could not be saved: No space left on device");
    Runtime::current().requireService<RenderService>().drawFrame();
    const Color panel = pixel(640, 20);
    // The channels of white add up to 3, so a sum below 0.6 shows a dark panel drawn above the
    // cover in spite of its sorting order of 1000; the second pixel checks that the cover itself
    // is there.
    EXPECT_LT(panel.r + panel.g + panel.b, 0.6f);
    const Color below = pixel(640, 300);
    EXPECT_GT(below.r + below.g + below.b, 2.9f);

    runtime->setActiveScene(std::make_unique<Scene>("Next", 1));
    frames(1);
    EXPECT_EQ(onScreen(), "Progress could not be saved: No space left on device");
}

TEST_F(Notices, NoticesGoAfterAFewRealSecondsAlsoWhileTheClockStandsStill) {
    Clock::setTimeScale(0);
    NoticeBoard::show("first");
    frames(60);
    NoticeBoard::show("second");
    EXPECT_EQ(onScreen(), "first\nsecond");
    // first is now one frame past kShowSeconds, while second still has 59 frames to go; the 60
    // frames after that take it one past as well.
    frames(static_cast<int>(NoticeBoard::kShowSeconds * 60) - 59);
    EXPECT_EQ(onScreen(), "second");
    frames(60);
    EXPECT_EQ(onScreen(), "");
    Clock::setTimeScale(1);
}

TEST_F(Notices, TheSameTextIsShownOnceAndOnlyTheLatestFew) {
    NoticeBoard::show("again");
    NoticeBoard::show("again");
    EXPECT_EQ(NoticeBoard::shown(), std::vector<std::string>{"again"});
    for (const char* t : {"a", "b", "c"}) NoticeBoard::show(t);
    // Four notices are alive, but the screen has the latest three; shown() lists all four.
    EXPECT_EQ(onScreen(), "a\nb\nc");
    EXPECT_EQ(NoticeBoard::shown(), (std::vector<std::string>{"again", "a", "b", "c"}));
    frames(static_cast<int>(NoticeBoard::kShowSeconds * 60) + 1);
    NoticeBoard::show("again");
    EXPECT_EQ(NoticeBoard::shown().back(), "again");
    // The earlier "again" has expired, so the repeat counts as new, and expired notices stay in
    // the list: again, a, b, c, again.
    EXPECT_EQ(NoticeBoard::shown().size(), 5u);
}

}  // namespace
}  // namespace crease::test
