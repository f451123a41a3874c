#include <gtest/gtest.h>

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
    EXPECT_TRUE(near(pixel(600, 300), kGreen));
    EXPECT_TRUE(near(pixel(600, 420), kGreen));
    EXPECT_TRUE(near(pixel(680, 300), kWhite));
    EXPECT_TRUE(near(pixel(680, 420), kWhite));
    image.fillClockwise = false;
    draw();
    EXPECT_TRUE(near(pixel(600, 300), kWhite));
    EXPECT_TRUE(near(pixel(680, 420), kGreen));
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
    EXPECT_EQ(hookOrder("Poke"), std::vector<std::string>{"target"});

    EXPECT_FALSE(runtime->loadSceneNow(1));
    EXPECT_NE(logLines.back().find("Explode"), std::string::npos);
}

}  // namespace
}  // namespace crease::test
