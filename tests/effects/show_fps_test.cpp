/*
 * Drives the frame rate label with frames of a fixed length and reads its text and its elapsed
 * counter. The rate must follow real frame time, even with the game clock stopped, and the text
 * must be renewed about ten times a second.
 */
#include <gtest/gtest.h>

#include <string>

#include "effects/show_fps.hpp"
#include "mechanisms/mechanism_fixture.hpp"
#include "platform/base/log.hpp"
#include "platform/text/label.hpp"

namespace crease::test {
namespace {

using FrameRateLabel = MechanismTest;

constexpr const char* kLabel = R"([{"name": "FPS", "components": [{"type": "Text", "text": ""},
                                     {"type": "showFPS"}]}])";

TEST_F(FrameRateLabel, ASteadyRateShowsAboutTenTimesASecond) {
    struct Case {
        float frameTime;
        const char* shown;
        const char* orShown;
    };
    // Either of two neighbouring numbers passes, because a rate a hair under 60 may be cut down to
    // 59.
    for (const Case c : {Case{1.0f / 60, "FPS: 60", "FPS: 59"}, Case{1.0f / 30, "FPS: 30", "FPS: 29"}}) {
        scene(kLabel);
        auto& label = get<Label>("/FPS");
        auto& fps = get<showFPS>("/FPS");
        int refreshes = 0;
        float before = 0;
        for (int i = 0; i < static_cast<int>(1 / c.frameTime); ++i) {
            frames(1, c.frameTime);
            // The counter grows until a refresh starts it again, so a drop marks one refresh.
            if (fps.elapsed < before) ++refreshes;
            before = fps.elapsed;
        }
        EXPECT_TRUE(label.text() == c.shown || label.text() == c.orShown) << label.text();
        // At 60 frames a second a tenth takes six or seven frames, which gives ten or eight
        // refreshes.
        EXPECT_GE(refreshes, 8) << "in one second at " << c.shown;
        EXPECT_LE(refreshes, 10) << "in one second at " << c.shown;
    }
}

// Frames go on being drawn during a fold or the pause, while the game clock stands still.
TEST_F(FrameRateLabel, AStoppedGameClockStillShowsTheRealRate) {
    scene(kLabel);
    Clock::setTimeScale(0);
    frames(300);
    const std::string shown = get<Label>("/FPS").text();
    EXPECT_TRUE(shown == "FPS: 60" || shown == "FPS: 59") << shown;
    EXPECT_EQ(Log::errorCount(), 0);
}

}  // namespace
}  // namespace crease::test
