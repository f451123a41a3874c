#include <gtest/gtest.h>

#include "platform/presentation_fixture.hpp"

namespace crease::test {
namespace {

// One unit is 72 pixels with an orthographic size of 5 on a 720-pixel-high picture.
TEST_F(PresentationTest, SpritesDrawAtTheirPositionsLowerPriorityFirst) {
    camera();
    SpriteRenderer& red = square("red.svg", {0, 0}, 0);
    SpriteRenderer& blue = square("blue.svg", {0.5f, 0}, 1);
    frames(1);
    draw();
    EXPECT_TRUE(near(pixel(620, 360), kRed));
    EXPECT_TRUE(near(pixel(660, 360), kBlue));  // the overlap: blue has the higher priority
    EXPECT_TRUE(near(pixel(700, 360), kBlue));
    EXPECT_TRUE(near(pixel(560, 360), kWhite));
    EXPECT_TRUE(near(pixel(640, 300), kWhite));

    red.sortingOrder = 2;
    draw();
    EXPECT_TRUE(near(pixel(660, 360), kRed));
    blue.flipX = true;
    blue.color = {0, 0, 1, 0};
    draw();
    EXPECT_TRUE(near(pixel(700, 360), kWhite));
}

TEST_F(PresentationTest, ScreenToWorldAndBack) {
    Camera& cam = camera({2, 1});
    frames(1);
    const Vec3 centre = cam.screenToWorldPoint({640, 360, 0});
    EXPECT_NEAR(centre.x, 2, 1e-4);
    EXPECT_NEAR(centre.y, 1, 1e-4);
    const Vec3 corner = cam.screenToWorldPoint({1280, 720, 0});
    EXPECT_NEAR(corner.x, 2 + 5 * 1280.0f / 720.0f, 1e-4);
    EXPECT_NEAR(corner.y, 6, 1e-4);
    const Vec3 back = cam.worldToScreenPoint(cam.screenToWorldPoint({100, 650, 0}));
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 650, 1e-3);
    EXPECT_EQ(Camera::main(), &cam);
}

// A fold renders its camera from a per-frame hook, before the frame is drawn; after a scene
// load that camera must draw the canvases of the new scene, not lists kept from the old one.
TEST_F(PresentationTest, ACameraRenderedRightAfterASceneLoadDrawsThatScenesCanvases) {
    class Hold : public InputSource {
    public:
        void poll(Input& in, long frame) override {
            in.movePointer({640, 360});
            if (frame == 1) in.pressPointer();  // and never released
        }
    };
    runtime->setInputSource(std::make_unique<Hold>());
    ASSERT_TRUE(runtime->loadSceneNow(0));
    frames(3);
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(runtime->loadSceneNow(2));
        runtime->activeScene().find("/Main Camera")->requireComponent<Camera>().Render();
        EXPECT_TRUE(near(pixel(640, 360), kRed)) << "load " << load;
        EXPECT_TRUE(near(pixel(100, 100), kWhite)) << "load " << load;
    }
    EXPECT_EQ(Log::errorCount(), 0);
}

TEST_F(PresentationTest, ACameraDrawsOnlyIntoRenderTargets) {
    EXPECT_FALSE(runtime->loadSceneNow(3));
    ASSERT_FALSE(logLines.empty());
    EXPECT_NE(logLines.back().find("targetTexture must be a render target"), std::string::npos)
        << logLines.back();
    EXPECT_NE(logLines.back().find("camera_into_art.json"), std::string::npos) << logLines.back();
}

}  // namespace
}  // namespace crease::test
