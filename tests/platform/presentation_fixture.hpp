/*
 * Gives presentation tests a runtime that draws through the headless backend, with builders for
 * the few objects such tests need. A test sets up a camera and sprites or canvas children, calls
 * draw() for one frame, then reads single pixels back and compares them with near() against the
 * colour constants. The builders return references, so a test can go on changing what they made.
 */
#pragma once

// A runtime with the headless presentation and a few helpers for the tests of the
// rendering, user-interface, text, animation and audio services.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/time/clock.hpp"
#include "platform/animation/animator.hpp"
#include "platform/audio/audio_service.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/ui/button.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/backends/presentation.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/render/render_service.hpp"
#include "platform/text/rich_text_label.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "support/runtime_fixture.hpp"
#include "platform/objects/runtime.hpp"

namespace crease::test {

constexpr const char* kFixtures = CREASE_TEST_FIXTURES "/platform/presentation_fixtures";

class PresentationTest : public RuntimeFixture {
protected:
    PresentationTest()
        : RuntimeFixture(kFixtures, {{"Ui", "ui_scene.json"},
                                     {"Bad", "bad_call.json"},
                                     {"CameraUi", "camera_canvas.json"},
                                     {"CameraIntoArt", "camera_into_art.json"}}) {}
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The scale is static state of Clock, so a value set by an earlier test would otherwise
        // carry over into this one.
        Clock::setTimeScale(1);
        installPresentation(*runtime, PresentationBackend::Headless);
    }
    Camera& camera(Vec2 at = {0, 0}) {
        GameObject& o = object("Main Camera");
        o.setTag("MainCamera");
        o.transform().setLocalPosition({at.x, at.y, -10});
        Camera& c = o.addComponent<Camera>();
        // Equal to kWhite, so a pixel that nothing covers can be compared with that constant.
        c.backgroundColor = {1, 1, 1, 1};
        return c;
    }
    // The file name doubles as the object's name, and the image is looked up under kFixtures.
    SpriteRenderer& square(const char* file, Vec2 at, int order) {
        auto& r = object(file).addComponent<SpriteRenderer>();
        r.gameObject().transform().setLocalPosition({at.x, at.y, 0});
        r.sprite = Sprite::load(std::string(kFixtures) + "/" + file);
        r.sortingOrder = order;
        return r;
    }
    GameObject& uiChild(Canvas& canvas, const char* name, Vec2 size) {
        GameObject& o = object(name, &canvas.gameObject());
        o.addComponent<RectTransform>().sizeDelta = size;
        return o;
    }
    Color pixel(int x, int y) { return Runtime::current().requireService<RenderService>().pixel(x, y); }
    void draw() { Runtime::current().requireService<RenderService>().drawFrame(); }
    static AnimatorControllerPtr controller(const char* json) {
        LoadContext ctx;
        ctx.file = "test controller";
        return FieldCodec<AnimatorControllerPtr>::read(Json::parse(json), ctx);
    }
};

// Each colour channel may be up to 0.05 apart, about 12 levels of 255. Alpha is ignored, so {1, 0,
// 0, 0} is near kRed.
inline bool near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f && std::abs(a.b - b.b) < 0.05f;
}
constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1}, kGreen{0, 1, 0, 1};

}  // namespace crease::test
