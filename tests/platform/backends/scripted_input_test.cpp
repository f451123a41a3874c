/*
 * Checks how a JSON script turns into pointer, touch, button and key input, and which scripts are
 * refused. The playing tests parse a script, then for each frame call beginFrame() and poll() in
 * that order and read the Input object. The refusing tests go through tables of bad scripts or
 * files and look for the file name and the offending field or reason in the ContentError. Together
 * they fix the frame arithmetic of strokes, the order of events within a frame and the limits on
 * size and depth.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/errors.hpp"
#include "platform/backends/scripted_input_source.hpp"

namespace crease {
namespace {

using ::testing::HasSubstr;

// The pointer state as the game would see it right after one frame was polled.
struct Frame {
    bool pressed, held, released;
    Vec2 pointer;
    int touches;
};

// Plays the frames from 0 on, so index f of the result is frame f. beginFrame() has to come before
// poll(): it ends the one-frame pressed and released states, which the poll then sets anew. The
// caller owns the Input and can read more from it afterwards.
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
    // A press counts as held in its own frame, while a release does not: at frame 3 the pointer is
    // already up.
    EXPECT_TRUE(f[2].pressed && f[2].held && !f[2].released);
    EXPECT_EQ(f[2].pointer, (Vec2{100, 50}));
    EXPECT_TRUE(f[3].released && !f[3].held && !f[3].pressed);
    EXPECT_FALSE(f[4].released);
}

TEST(ScriptedInput, DragMovesTheHeldPointerInSteps) {
    Input input;
    // Three frames over a distance of 300 give steps of 100: x is 0, 100, 200 and 300 at frames 0
    // to 3. The stroke thus takes one frame more than its count, and the release comes at the end
    // point.
    auto f = play(R"({"events": [{"frame": 0, "drag": {"from": [0, 0], "to": [300, 0], "frames": 3}}]})", 5,
                  input);
    EXPECT_TRUE(f[0].pressed);
    EXPECT_FLOAT_EQ(f[1].pointer.x, 100);
    EXPECT_FLOAT_EQ(f[2].pointer.x, 200);
    EXPECT_TRUE(f[3].released);
    EXPECT_FLOAT_EQ(f[3].pointer.x, 300);
}

TEST(ScriptedInput, SwipeIsATouchThatAlsoDrivesThePointer) {
    Input input;
    // Starts at frame 1 and lasts 2 frames, so the finger lifts at frame 3. The pointer checks
    // pass although the script has no pointer event, because the touch moves the pointer as well.
    auto f = play(R"({"events": [{"frame": 1, "swipe": {"from": [0, 0], "to": [0, 400], "frames": 2}}]})", 4,
                  input);
    EXPECT_EQ(f[0].touches, 0);
    EXPECT_EQ(f[1].touches, 1);
    EXPECT_TRUE(f[1].pressed);
    EXPECT_TRUE(f[3].released);
    EXPECT_FLOAT_EQ(f[3].pointer.y, 400);
}

TEST(ScriptedInput, ButtonsAndKeysArePressedForOneFrame) {
    Input input;
    // The button is named in both frames and the key in the first alone, which separates a
    // repeated press from a key that simply goes up.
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
    // No event mentions the key at frame 1, so it must be neither pressed nor still held.
    EXPECT_FALSE(input.keyPressed("r") || input.keyHeld("r"));
}

TEST(ScriptedInput, ActionsOfOneFrameRunInTheFilesOrder) {
    // A drag that is still moving and a pointer move in the same frame: the later in the file wins.
    const char* dragFirst =
        R"({"events": [{"frame": 0, "drag": {"from": [0, 0], "to": [400, 0], "frames": 4}},
                                            {"frame": 2, "pointer": [5, 5]}]})";
    // The order of the file need not be the order of the frames: here the event of frame 2 stands
    // before the one of frame 0.
    const char* dragLast = R"({"events": [{"frame": 2, "pointer": [5, 5]},
                                           {"frame": 0, "drag": {"from": [0, 0], "to": [400, 0], "frames": 4}}]})";
    Input a, b;
    // At frame 2 the drag has covered 2 of its 4 steps and stands at x 200. Whichever event comes
    // later in the file overwrites the other, which gives (5, 5) here and (200, 0) below. Two
    // Input objects keep the runs apart.
    EXPECT_EQ(play(dragFirst, 3, a)[2].pointer, (Vec2{5, 5}));
    EXPECT_EQ(play(dragLast, 3, b)[2].pointer, (Vec2{200, 0}));
}

TEST(ScriptedInput, TheLongestStrokePlaysWithoutAStepPerFrame) {
    const std::string script =
        R"({"events": [{"frame": 100, "swipe": {"from": [0, 0], "to": [0, 1000], "frames": )" +
        std::to_string(ScriptedInputSource::maxStrokeFrames) + "}}]}";
    ScriptedInputSource source = ScriptedInputSource::parse(nlohmann::json::parse(script), "test.json");
    // The release has a frame of its own, so the script ends at the start frame plus the full
    // count, not one earlier.
    EXPECT_EQ(source.lastFrame(), 100 + ScriptedInputSource::maxStrokeFrames);
    Input input;
    // Polls just the start, the middle and the end. The stroke has to follow from the frame
    // number, since the frames in between are not visited.
    for (long f : {100L, 100 + ScriptedInputSource::maxStrokeFrames / 2, source.lastFrame()}) {
        input.beginFrame();
        source.poll(input, f);
        ASSERT_EQ(input.touchCount(), 1) << f;
    }
    // Input still holds the last frame polled: the touch is listed once more as ended, while the
    // pointer is already up and at the end point.
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_FLOAT_EQ(input.pointerPosition().y, 1000);
}

TEST(ScriptedInput, KeysAreNamedAsTheKeyboardNamesThem) {
    // Parsing is half of the test, because a key name that is not known would throw here. Names
    // are in lower case, and those of two words keep their space.
    ScriptedInputSource source = ScriptedInputSource::parse(
        nlohmann::json::parse(
            R"({"events": [{"frame": 0, "keys": ["r", "space", "escape", "return", "f1", "left shift"]}]})"),
        "test.json");
    Input input;
    input.beginFrame();
    source.poll(input, 0);
    EXPECT_TRUE(input.keyPressed("space") && input.keyPressed("left shift"));
}

// A recorded run gives each frame its own duration; past its runs, and for plain input files,
// the frame keeps the duration the game gives it.
TEST(ScriptedInput, RecordedRunsGiveTheirFrameTimesAndFocusAndGamepadKeys) {
    ScriptedInputSource source = ScriptedInputSource::parse(nlohmann::json::parse(R"({
        "frameTimes": [[0.01, 2], [0.03, 1]],
        "replay": {"scene": "Stage1-1"},
        "events": [{"frame": 1, "focusLost": true, "keys": ["gamepad y"]}]})"),
                                                            "test.json");
    const float given = 1.0f / 60;
    // The runs are pairs of duration and count: [0.01, 2] covers frames 0 and 1, [0.03, 1] covers
    // frame 2, and frame 3 lies past the runs and gets the given value back.
    const float expected[] = {0.01f, 0.01f, 0.03f, given};
    for (long f = 0; f < 4; ++f) EXPECT_FLOAT_EQ(source.frameTime(f, given), expected[f]) << f;
    EXPECT_EQ(source.replay()["scene"], "Stage1-1");
    Input input;
    for (long f = 0; f < 2; ++f) {
        input.beginFrame();
        source.poll(input, f);
        // The loss of focus and the gamepad key belong to frame 1, so both must be absent at frame
        // 0.
        EXPECT_EQ(input.focusLost(), f == 1);
        EXPECT_EQ(input.keyPressed("gamepad y"), f == 1);
    }
    ScriptedInputSource plain =
        ScriptedInputSource::parse(nlohmann::json::parse(R"({"events": []})"), "t.json");
    EXPECT_FLOAT_EQ(plain.frameTime(0, given), given);
    EXPECT_TRUE(plain.replay().is_null());
}

// Each script is valid JSON, so the refusal has to come from the check of its contents. The
// expected text is a part of the message, which leaves the rest of the wording free to change.
TEST(ScriptedInput, BadScriptsNameTheEventAndField) {
    struct Case {
        const char* script;
        const char* says;
    };
    // Events and touches are counted from 0, and nested fields are written as paths such as
    // 'touches[0].phase'. The large numbers sit at type limits: 9223372036854775807 is the
    // greatest signed 64-bit value, so the frame after it cannot be stored, and 2147483648 is one
    // more than a 32-bit int holds. 1e300 fits a double but not a float.
    const Case cases[] = {
        {R"({"evts": []})", "expected {\"events\""},
        {R"({"events": [], "evnts": []})", "unknown field 'evnts'"},
        {R"({"events": [{"tap": [1, 2]}]})", "event 0, field 'frame'"},
        {R"({"events": [{"frame": 1}, {"frame": 2, "tap": [1]}]})", "event 1, field 'tap'"},
        {R"({"events": [{"frame": 1, "drag": {"from": [0, 0], "to": [1, 1], "frames": 0}}]})",
         "field 'drag.frames'"},
        {R"({"events": [{"frame": 1, "touches": [{"id": 0, "phase": "hover", "position": [0, 0]}]}]})",
         "field 'touches[0].phase'"},
        {R"({"events": [{"frame": 1, "jump": true}]})", "field 'jump': unknown field"},
        // Frames and counts that would overflow or be cut short.
        {R"({"events": [{"frame": 9223372036854775807, "tap": [1, 2]}]})", "event 0, field 'frame'"},
        {R"({"events": [{"frame": 18446744073709551615, "keys": ["r"]}]})", "event 0, field 'frame'"},
        {R"({"events": [{"frame": -1, "keys": ["r"]}]})", "event 0, field 'frame'"},
        {R"({"events": [{"frame": 1.5, "keys": ["r"]}]})", "event 0, field 'frame'"},
        {R"({"events": [{"frame": 1, "drag": {"from": [0, 0], "to": [1, 1], "frames": 2147483648}}]})",
         "field 'drag.frames'"},
        {R"({"events": [{"frame": 1, "swipe": {"from": [0, 0], "to": [1, 1], "frames": 50000000}}]})",
         "field 'swipe.frames'"},
        {R"({"events": [{"frame": 1, "pointer": [1e300, 0]}]})", "field 'pointer'"},
        // Wrong types, missing and unknown fields.
        {R"({"events": [{"frame": 1, "touches": [{"id": "x", "phase": "began", "position": [0, 0]}]}]})",
         "field 'touches[0].id'"},
        {R"({"events": [{"frame": 1, "touches": [{"id": 0, "position": [0, 0]}]}]})",
         "field 'touches[0].phase': missing"},
        {R"({"events": [{"frame": 1, "touches": [3]}]})", "field 'touches[0]'"},
        {R"({"events": [{"frame": 1, "swipe": {"from": [0, 0], "to": [1, 1], "frames": 2, "id": 1.5}}]})",
         "field 'swipe.id'"},
        {R"({"events": [{"frame": 1, "drag": {"from": [0, 0], "frames": 2}}]})", "field 'drag.to': missing"},
        {R"({"events": [{"frame": 1, "drag": {"from": [0, 0], "to": [1, 1], "frames": 2, "speed": 3}}]})",
         "field 'drag.speed': unknown field"},
        {R"({"events": [{"frame": 1, "press": "yes"}]})", "field 'press'"},
        // Names no device gives.
        {R"({"events": [{"frame": 1, "buttons": ["Jump"]}]})", "field 'buttons': no button 'Jump'"},
        {R"({"events": [{"frame": 1, "buttons": ["left"]}]})", "no button 'left'"},
        {R"({"events": [{"frame": 1, "keys": ["nokey"]}]})", "field 'keys': no key 'nokey'"},
        {R"({"events": [{"frame": 1, "keys": ["Space"]}]})", "no key 'Space'"},
        {R"({"events": [{"frame": 1, "keys": [""]}]})", "no key ''"},
        {R"({"events": [{"frame": 1, "keys": ["gamepad q"]}]})", "no key 'gamepad q'"},
        {R"({"events": [{"frame": 1, "focusLost": 1}]})", "field 'focusLost'"},
        // A recorded run's frame times and account.
        {R"({"events": [], "frameTimes": [[0.016, 0]]})", "field 'frameTimes'"},
        {R"({"events": [], "frameTimes": [[-0.1, 3]]})", "field 'frameTimes'"},
        {R"({"events": [], "frameTimes": [[0.016, 60000000], [0.016, 60000000]]})", "field 'frameTimes'"},
        {R"({"events": [], "frameTimes": [0.016]})", "field 'frameTimes'"},
        {R"({"events": [], "replay": "Stage1-1"})", "field 'replay'"},
    };
    for (const Case& c : cases) {
        try {
            ScriptedInputSource::parse(nlohmann::json::parse(c.script), "test.json");
            // Reached when the script was accepted. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << c.script;
        } catch (const ContentError& e) {
            EXPECT_THAT(e.what(), HasSubstr("test.json"));
            EXPECT_THAT(e.what(), HasSubstr(c.says)) << c.script;
        }
    }
}

TEST(ScriptedInput, FilesThatCannotBeScriptsAreRefusedByName) {
    // The process id in the name separates parallel runs, and the folder is cleared in case an id
    // comes round again.
    const auto dir =
        std::filesystem::temp_directory_path() / ("crease-scripted-input-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // A directory with the name of a script, to tell a folder from a missing file.
    std::filesystem::create_directories(dir / "folder.json");
    std::ofstream(dir / "broken.json") << R"({"events": [{"frame": 1)";
    // One byte above the limit. The file is nothing but spaces and so not valid JSON either, yet
    // the message must speak of the size, which means that the size is checked first.
    std::ofstream(dir / "large.json") << std::string(ScriptedInputSource::maxFileBytes + 1, ' ');
    // The outer object, the events array and the event are three levels, and the arrays in the
    // comment supply the rest: 16 levels need 13 brackets, 17 need 14. The argument must be at
    // least 3, since a negative count would turn into a huge length.
    auto nested = [](int levels) {
        return R"({"events": [{"frame": 0, "comment": )" + std::string(levels - 3, '[') +
               std::string(levels - 3, ']') + "}]}";
    };
    std::ofstream(dir / "deep.json") << nested(ScriptedInputSource::maxDepth + 1);
    std::ofstream(dir / "deepest.json") << nested(ScriptedInputSource::maxDepth);
    struct Case {
        const char* file;
        const char* says;
    };
    const Case cases[] = {
        {"missing.json", "no such input file"},
        {"folder.json", "is a folder"},
        {"broken.json", "not valid JSON"},
        {"large.json", "the input file is larger than 1 MiB"},
        {"deep.json", "nested deeper than 16 levels"},
    };
    for (const Case& c : cases) {
        try {
            ScriptedInputSource::load(dir / c.file);
            ADD_FAILURE() << c.file;
        } catch (const ContentError& e) {
            // The reason must follow directly after the full path and a colon, so the player sees
            // which file is meant.
            EXPECT_THAT(e.what(), HasSubstr((dir / c.file).string() + ": " + c.says));
        }
    }
    // Exactly at the limit still loads; with the refused file one level deeper this fixes the
    // boundary from both sides.
    EXPECT_NO_THROW(ScriptedInputSource::load(dir / "deepest.json"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace crease
