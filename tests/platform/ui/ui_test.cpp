/*
 * Draws radially filled images and clicks a button, then checks pixels and recorded calls. The
 * fill tests change the image, draw again and probe points around its centre at (640, 360); the
 * button test loads a scene and feeds it a scripted pointer.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/presentation_fixture.hpp"

namespace crease::test {
namespace {

TEST_F(PresentationTest, RadialFillAtHalfShowsOneSide) {
    camera();
    Canvas& canvas = object("UI").addComponent<Canvas>();
    GameObject& o = uiChild(canvas, "Fill", {200, 200});
    Image& image = o.addComponent<Image>();
    image.color = kGreen;
    image.type = ImageType::Filled;
    image.fillAmount = 0.5f;  // from the bottom, clockwise: the left half
    frames(1);
    draw();
    // The 200 by 200 image spans x 540 to 740 and y 260 to 460, with y growing downward, so both
    // green probes lie left of the centre.
    EXPECT_TRUE(near(pixel(600, 300), kGreen));
    EXPECT_TRUE(near(pixel(600, 420), kGreen));
    EXPECT_TRUE(near(pixel(680, 300), kWhite));
    EXPECT_TRUE(near(pixel(680, 420), kWhite));
    image.fillClockwise = false;
    draw();
    EXPECT_TRUE(near(pixel(600, 300), kWhite));
    EXPECT_TRUE(near(pixel(680, 420), kGreen));
}

// A radial fill is drawn by quarters: those the sweep passed whole, and the one it ends in.
TEST_F(PresentationTest, RadialFillCoversTheQuartersItSweptAndPartOfTheNext) {
    camera();
    Canvas& canvas = object("UI").addComponent<Canvas>();
    Image& image = uiChild(canvas, "Fill", {200, 200}).addComponent<Image>();
    image.color = kGreen;
    image.type = ImageType::Filled;
    // Expected colour at six probe points: one inside each quarter, and two close to the edges of
    // the top right quarter, which show where a sweep ends in it.
    struct Case {
        float amount;
        bool clockwise;
        bool bottomLeft, topLeft, topRight, bottomRight;
        bool justPastTop, beforeRight;
    };
    // From the bottom; clockwise on the screen goes left first.
    const Case cases[] = {
        {0.25f, true, true, false, false, false, false, false},
        {0.6f, true, true, true, false, false, true, false},
        {1.0f, true, true, true, true, true, true, true},
        {0.75f, false, false, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        image.fillAmount = c.amount;
        image.fillClockwise = c.clockwise;
        frames(1);
        draw();
        const auto green = [&](int x, int y) { return near(pixel(x, y), kGreen); };
        const std::string what = std::to_string(c.amount) + (c.clockwise ? " clockwise" : " the other way");
        EXPECT_EQ(green(600, 420), c.bottomLeft) << what;
        EXPECT_EQ(green(600, 300), c.topLeft) << what;
        EXPECT_EQ(green(690, 340), c.topRight) << what;
        EXPECT_EQ(green(680, 420), c.bottomRight) << what;
        // At 0.6 clockwise the sweep covers 216 degrees, 36 past the top. This probe sits about 6
        // degrees past the top and is green; the one at (690, 340) is at about 68 and the one at
        // (730, 350) at about 84, so both stay clear.
        EXPECT_EQ(green(650, 270), c.justPastTop) << what;
        EXPECT_EQ(green(730, 350), c.beforeRight) << what;
    }
}

TEST_F(PresentationTest, ButtonCallsItsOperationOnPressAndReleaseOverIt) {
    class Tap : public InputSource {
    public:
        void poll(Input& in, long frame) override {
            in.movePointer({640, 360});
            if (frame == 1) in.pressPointer();
            if (frame == 2) in.releasePointer();
        }
    };
    runtime->setInputSource(std::make_unique<Tap>());
    ASSERT_TRUE(runtime->loadSceneNow(0));
    Button& button = runtime->activeScene().find("/UI/Play")->requireComponent<Button>();
    frames(4);
    EXPECT_EQ(hookOrder("Poke"), std::vector<std::string>{"target"});
    button.interactable = false;
    runtime->setInputSource(std::make_unique<Tap>());
    frames(4);
    // The list holds the calls of the whole test, so an unchanged single entry means that the
    // disabled button added none.
    EXPECT_EQ(hookOrder("Poke"), std::vector<std::string>{"target"});

    EXPECT_FALSE(runtime->loadSceneNow(1));
    EXPECT_NE(logLines.back().find("Explode"), std::string::npos);
}

}  // namespace
}  // namespace crease::test
