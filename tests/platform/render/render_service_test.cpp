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

}  // namespace
}  // namespace crease::test
