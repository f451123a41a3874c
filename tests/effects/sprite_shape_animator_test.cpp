/*
 * Plays sprite shape key frames and records at which step each one appears, then compares the list
 * with a timetable. The key frames are generated with different outline widths, so the width on
 * show tells which one it is. Scenes with too few delays or no key frames must fail to load.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "effects/sprite_shape_animator.hpp"
#include "mechanisms/mechanism_fixture.hpp"
#include "platform/render/sprite_shape_controller.hpp"

namespace crease::test {
namespace {

using SpriteShapeFlipBook = MechanismTest;

// Key frames told apart by their outline width: key frame k is 0.1 * (k + 1) wide.
std::string flipBook(int keyFrames, const char* more) {
    // The extra fields follow the key frame list directly, so they must begin with a comma.
    std::string shapes;
    for (int k = 0; k < keyFrames; ++k)
        shapes +=
            (k > 0 ? "," : "") + std::string(R"({"outlineWidth": )") + std::to_string(0.1 * (k + 1)) + "}";
    return R"([{"name": "Flower", "components": [{"type": "SpriteShapeController",
                 "spriteShape": {"outlineWidth": 0.9}, "points": [[0, 0], [1, 0], [1, 1]]},
               {"type": "SpriteShapeAnimator", "controller": "/Flower", "KeyFrames": [)" +
           shapes + "]" + more + "}]}]";
}

TEST_F(SpriteShapeFlipBook, EachKeyFrameShowsItsDelayInFramesAfterTheChangeBeforeIt) {
    struct Case {
        const char* name;
        int keyFrames;
        const char* more;
        int frames;
        std::vector<std::pair<int, int>> changes;  // (frame, key frame shown)
    };
    // A delay belongs to the key frame about to appear. The defaults are 10, 20 and 30: key frame
    // 1 comes at 20, key frame 2 at 20 + 30 = 50, key frame 0 at 60 and key frame 1 again at 80.
    // With two key frames the 30 goes unused.
    const Case cases[] = {
        {"two key frames never use the third delay", 2, "", 60, {{20, 1}, {30, 0}, {50, 1}, {60, 0}}},
        {"three key frames loop", 3, "", 80, {{20, 1}, {50, 2}, {60, 0}, {80, 1}}},
        {"without loop it stops on the last", 3, R"(, "loop": false)", 200, {{20, 1}, {50, 2}}},
        {"a delay of zero changes every frame",
         2,
         R"(, "KeyFrameDelay": [0, 0])",
         3,
         {{1, 1}, {2, 0}, {3, 1}}},
    };
    for (const Case& c : cases) {
        scene(flipBook(c.keyFrames, c.more).c_str());
        auto& shape = get<SpriteShapeController>("/Flower");
        // Turns the width back into an index, rounding to the nearest tenth: 0.2 gives 2 - 1 = 1.
        // The scene's own 0.9 gives 8, which no case expects.
        auto shown = [&] { return static_cast<int>(shape.spriteShape->outlineWidth * 10 + 0.5f) - 1; };
        std::vector<std::pair<int, int>> changes;
        // The shape the scene gave is not a key frame: the start must replace it with key frame 0.
        int last = 0;
        for (int frame = 1; frame <= c.frames; ++frame) {
            steps(1);
            if (shown() != last) changes.emplace_back(frame, shown());
            last = shown();
        }
        EXPECT_EQ(changes, c.changes) << c.name;
    }
}

TEST_F(SpriteShapeFlipBook, DelaysMissingForSomeKeyFramesAreRefusedWithTheFieldName) {
    EXPECT_THROW(
        {
            try {
                scene(flipBook(3, R"(, "KeyFrameDelay": [10, 20])").c_str());
            } catch (const std::exception& e) {
                EXPECT_NE(std::string(e.what()).find("KeyFrameDelay"), std::string::npos) << e.what();
                // Thrown on, so that the outer check sees the exception after its message has been
                // read.
                throw;
            }
        },
        std::exception);
    EXPECT_THROW(scene(flipBook(0, "").c_str()), std::exception);
}

}  // namespace
}  // namespace crease::test
