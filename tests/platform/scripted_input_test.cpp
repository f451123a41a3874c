/*
 * Plays JSON input scripts into an Input frame by frame and checks what a game would read from it.
 * Most tests go through play, which records the pointer and touch state after each frame, so a
 * test can look at the frames before, during and after a gesture. The last test feeds in faulty
 * scripts and checks the error text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/errors.hpp"
#include "platform/scripted_input_source.hpp"

namespace crease {
namespace {

using ::testing::HasSubstr;

struct Frame {
    bool pressed, held, released;
    Vec2 pointer;
    int touches;
};

// Entry f of the result is the state in frame f, counted from 0. beginFrame must come before poll:
// it starts a new frame, in which the presses and releases of the last one no longer show, and
// poll then adds the events due in frame f.
std::vector<Frame> play(const char* script, int frames, Input& input) {
    ScriptedInputSource source = ScriptedInputSource::parse(nlohmann::json::parse(script), "test.json");
    std::vector<Frame> out;
    for (int f = 0; f < frames; ++f) {
        input.beginFrame();
        source.poll(input, f);
        out.push_back({input.pointerPressed(), input.pointerHeld(), input.pointerReleased(),
                       input.pointerPosition(), input.touchCount()});
    }
    return out;
}

TEST(ScriptedInput, TapPressesOneFrameAndReleasesTheNext) {
    Input input;
    auto f = play(R"({"events": [{"frame": 2, "tap": [100, 50]}]})", 5, input);
    EXPECT_FALSE(f[1].held);
    EXPECT_TRUE(f[2].pressed && f[2].held && !f[2].released);
    EXPECT_EQ(f[2].pointer, (Vec2{100, 50}));
    EXPECT_TRUE(f[3].released && !f[3].held && !f[3].pressed);
    EXPECT_FALSE(f[4].released);
}

// A drag of 3 frames from 0 to 300 moves 100 a frame: pressed at 0 in frame 0, at 100 and 200 in
// the next two, and released at 300 in frame 3, so it touches four frames in all.
TEST(ScriptedInput, DragMovesTheHeldPointerInSteps) {
    Input input;
    auto f = play(R"({"events": [{"frame": 0, "drag": {"from": [0, 0], "to": [300, 0], "frames": 3}}]})", 5, input);
    EXPECT_TRUE(f[0].pressed);
    EXPECT_FLOAT_EQ(f[1].pointer.x, 100);
    EXPECT_FLOAT_EQ(f[2].pointer.x, 200);
    EXPECT_TRUE(f[3].released);
    EXPECT_FLOAT_EQ(f[3].pointer.x, 300);
}

TEST(ScriptedInput, SwipeIsATouchThatAlsoDrivesThePointer) {
    Input input;
    auto f = play(R"({"events": [{"frame": 1, "swipe": {"from": [0, 0], "to": [0, 400], "frames": 2}}]})", 4, input);
    EXPECT_EQ(f[0].touches, 0);
    EXPECT_EQ(f[1].touches, 1);
    EXPECT_TRUE(f[1].pressed);
    // The swipe starts in frame 1 and lasts 2, so it ends in frame 3.
    EXPECT_TRUE(f[3].released);
    EXPECT_FLOAT_EQ(f[3].pointer.y, 400);
}

TEST(ScriptedInput, ButtonsAndKeysArePressedForOneFrame) {
    Input input;
    ScriptedInputSource source = ScriptedInputSource::parse(
        nlohmann::json::parse(R"({"events": [{"frame": 0, "buttons": ["Left"], "keys": ["r"]},
                                              {"frame": 1, "buttons": ["Left"]}]})"),
        "test.json");
    input.beginFrame();
    source.poll(input, 0);
    EXPECT_TRUE(input.buttonPressed("Left") && input.keyPressed("r"));
    input.beginFrame();
    source.poll(input, 1);
    EXPECT_TRUE(input.buttonPressed("Left"));  // released and pressed again
    // The second event does not list the key, so it is neither pressed nor still held.
    EXPECT_FALSE(input.keyPressed("r") || input.keyHeld("r"));
}

// Events are counted from 0 in the messages: in the third script event 0 passes with a frame
// alone, and the short tap is reported for event 1. A drag over 0 frames is refused.
TEST(ScriptedInput, BadScriptsNameTheEventAndField) {
    struct Case {
        const char* script;
        const char* says;
    };
    const Case cases[] = {
        {R"({"evts": []})", "expected {\"events\""},
        {R"({"events": [{"tap": [1, 2]}]})", "event 0, field 'frame'"},
        {R"({"events": [{"frame": 1}, {"frame": 2, "tap": [1]}]})", "event 1, field 'tap'"},
        {R"({"events": [{"frame": 1, "drag": {"from": [0, 0], "to": [1, 1], "frames": 0}}]})", "field 'frames'"},
        {R"({"events": [{"frame": 1, "touches": [{"id": 0, "phase": "hover", "position": [0, 0]}]}]})", "field 'phase'"},
        {R"({"events": [{"frame": 1, "jump": true}]})", "field 'jump': unknown field"},
    };
    for (const Case& c : cases) {
        try {
            ScriptedInputSource::parse(nlohmann::json::parse(c.script), "test.json");
            // Reached only when parse accepts a bad script; the failure is recorded and the
            // remaining cases still run.
            ADD_FAILURE() << c.script;
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr("test.json"));
            EXPECT_THAT(e.what(), HasSubstr(c.says)) << c.script;
        }
    }
}

}  // namespace
}  // namespace crease
