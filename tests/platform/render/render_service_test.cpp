#include <gtest/gtest.h>

#include <cmath>

#include "platform/presentation_fixture.hpp"
#include "platform/render/render_device.hpp"
#include "platform/render/renderable.hpp"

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

// Art without a see-through pixel is copied as it is, unless it is faded or tinted.
TEST_F(PresentationTest, AnOpaqueSpriteCoversWhatLiesBelowAndShowsItThroughWhenFaded) {
    camera();
    square("blue.svg", {0, 0}, 0);
    SpriteRenderer& red = square("red.svg", {0, 0}, 1);
    frames(1);
    draw();
    EXPECT_TRUE(near(pixel(640, 360), kRed));
    red.color = {1, 1, 1, 0.5f};
    draw();
    EXPECT_TRUE(near(pixel(640, 360), Color{0.5f, 0, 0.5f, 1}));
    red.color = {0, 1, 0, 1};
    draw();
    EXPECT_TRUE(near(pixel(640, 360), Color{0, 0, 0, 1}));  // red with no red left
}

// Small upright art, and large art told to, is drawn from a picture of its size to the pixel: a
// plain copy, not a stretch of the nearest of the stepped sizes large art is drawn at.
TEST_F(PresentationTest, SmallArtAndExactSizeArtAreDrawnFromPicturesOfTheirOwnSize) {
    camera();
    struct Case {
        float units;  // 72 pixels each
        bool exactSize;
        bool exact;  // drawn from a picture of its size rather than of a stepped size
    };
    for (const Case c : {Case{1.37f, false, true}, Case{4.37f, true, true}, Case{4.2f, false, false}}) {
        SpriteRenderer& red = square("red.svg", {0, 0}, 0);
        red.size = {c.units, c.units};
        red.exactSize = c.exactSize;
        draw();
        RenderDevice& device = Runtime::current().requireService<RenderService>().device();
        const std::size_t pictures = device.cachedPictures();
        const float pixels = c.units * 72;
        int w = 0, h = 0;
        SDL_QueryTexture(device.sprite(*red.sprite, {pixels, pixels}, true), nullptr, nullptr, &w, &h);
        EXPECT_EQ(device.cachedPictures(), pictures + (c.exact ? 0 : 1)) << c.units;
        EXPECT_EQ(w, static_cast<int>(std::lround(pixels))) << c.units;
        EXPECT_EQ(h, w) << c.units;
        const int half = static_cast<int>(pixels / 2);
        EXPECT_TRUE(near(pixel(640, 360), kRed)) << c.units;
        EXPECT_TRUE(near(pixel(640 - half + 2, 360), kRed)) << c.units;
        EXPECT_TRUE(near(pixel(640 - half - 2, 360), kWhite)) << c.units;
        red.gameObject().setActive(false);
    }
}

// A face squashed to every height as it blinks keeps a bounded number of pictures of its art.
TEST_F(PresentationTest, ArtKeepsPicturesOfABoundedNumberOfItsOwnSizes) {
    camera();
    SpriteRenderer& face = square("red.svg", {0, 0}, 0);
    RenderDevice& device = Runtime::current().requireService<RenderService>().device();
    const std::size_t before = device.cachedPictures();
    int exact = 0;
    for (int height = 1; height <= 64; ++height) {
        face.size = {1, static_cast<float>(height) / 72};
        exact += device.drawsExactly(*face.sprite, {72, static_cast<float>(height)});
        draw();
    }
    EXPECT_EQ(exact, 32);
    // The rest at the few stepped sizes between.
    EXPECT_LT(device.cachedPictures() - before, 48u);
    EXPECT_TRUE(device.drawsExactly(*face.sprite, {72, 10})) << "a size it has a picture of";
    EXPECT_FALSE(device.drawsExactly(*face.sprite, {300, 72})) << "large art";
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

// A renderer of another kind: a square of its colour at its object.
class Patch : public Renderable {
public:
    void draw(RenderDevice& device, const View& view) override {
        const Vec2 c = view.toPixels(transform().position().xy());
        device.copy(device.white(), SDL_FRect{c.x - 20, c.y - 20, 40, 40}, 0, SDL_FLIP_NONE, color);
    }
    Color color = kRed;
};

// Renderers the layer cannot look into draw every frame, unless declared still: then it is
// their moving object, or their word that the picture changed, that draws the layer again.
TEST_F(PresentationTest, ARendererDeclaredStillJoinsTheLayerAndTellsItsChanges) {
    struct Case {
        const char* name;
        bool declared;
        bool tells;
        bool moves;
    };
    const Case cases[] = {
        {"not declared, recoloured", false, false, false},
        {"declared, recoloured and telling", true, true, false},
        {"declared, moved", true, false, true},
    };
    camera();
    RenderService& render = Runtime::current().requireService<RenderService>();
    for (const Case& c : cases) {
        Patch& patch = object(c.name).addComponent<Patch>();
        patch.isStatic = c.declared;
        frames(1);
        for (int i = 0; i < 10; ++i) draw();
        const std::uint64_t draws = render.layerDraws();
        draw();
        EXPECT_EQ(render.layerDraws(), draws) << c.name << ": a still picture is drawn from the layer";
        ASSERT_TRUE(near(pixel(640, 360), kRed)) << c.name;
        patch.color = kBlue;
        if (c.tells) patch.markChanged();
        if (c.moves) patch.gameObject().transform().setLocalPosition({1, 0, 0});
        draw();
        EXPECT_TRUE(near(pixel(c.moves ? 712 : 640, 360), kBlue)) << c.name;
        patch.gameObject().destroy();
        frames(1);
    }
}

// A picture that changes every dozen frames, as grass that boils does, would join the layer
// and leave it again each time, drawing the layer twice a dozen frames: after a few such
// leaves it stays out, while one that holds still for good joins as soon as ever.
TEST_F(PresentationTest, APictureThatKeepsChangingSoonStopsJoiningTheLayer) {
    camera();
    RenderService& render = Runtime::current().requireService<RenderService>();
    Patch& restless = object("boiling").addComponent<Patch>();
    restless.isStatic = true;
    frames(1);
    const std::uint64_t start = render.layerDraws();
    for (int i = 0; i < 360; ++i) {
        if (i % 12 == 11) restless.markChanged();
        draw();
    }
    EXPECT_LE(render.layerDraws() - start, 8u) << "the layer is drawn again each time it joins and leaves";
    Patch& still = object("still").addComponent<Patch>();
    still.isStatic = true;
    still.gameObject().transform().setLocalPosition({-3, 0, 0});
    frames(1);
    for (int i = 0; i < 10; ++i) draw();
    const std::uint64_t draws = render.layerDraws();
    draw();
    EXPECT_EQ(render.layerDraws(), draws) << "a picture that holds still joins after a few frames";
    EXPECT_TRUE(near(pixel(640 - 3 * 72, 360), kRed));
}

}  // namespace
}  // namespace crease::test
