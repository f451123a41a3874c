#include <gtest/gtest.h>

#include <cstdio>

#include "mechanisms/mechanism_fixture.hpp"
#include "platform/render/render_service.hpp"

namespace crease::test {
namespace {

using CamOnEditorTest = MechanismTest;

// The headless game draws no frame of its own, so the screen shows only what was asked for.
TEST_F(CamOnEditorTest, AnEditorCameraDrawsItsPictureOnRequestEachFrame) {
    constexpr const char* kCameras = R"([{"name": "Extra", "position": [0, 0, -10], "components": [
        {"type": "Camera", "backgroundColor": "#ff0000", "enabled": false}%s]}])";
    for (const bool onRequest : {false, true}) {
        char json[512];
        std::snprintf(json, sizeof json, kCameras, onRequest ? R"(, {"type": "CamOnEditor"})" : "");
        scene(json);
        frames(1);
        const Color seen = runtime->requireService<RenderService>().pixel(640, 360);
        EXPECT_EQ(seen.r > 0.9f && seen.g < 0.1f, onRequest) << (onRequest ? "drawn" : "not drawn");
    }
}

}  // namespace
}  // namespace crease::test
