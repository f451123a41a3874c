#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/input.hpp"

namespace crease {

// Plays an input file back frame by frame, for headless runs, replays and tests.
//
// {"events": [ {"frame": N, ...}, ... ]} where an event holds any of:
//   "pointer": [x, y]        move the primary pointer
//   "press": true            press the primary pointer (after the move)
//   "release": true          release it
//   "tap": [x, y]            move there, press, and release the next frame
//   "drag": {"from": [x, y], "to": [x, y], "frames": F}
//                            press at from, move in F frames to `to`, release there
//   "swipe": {"from": [x, y], "to": [x, y], "frames": F, "id": 0}
//                            one finger: began, moved for F frames, ended
//   "touches": [{"id": 0, "phase": "began", "position": [x, y]}, ...]
//   "buttons": ["Left", ...] named buttons pressed for this frame: Left, Right, Up, Down
//   "keys": ["r", ...]       keys pressed for this frame, by lower-case key name
//   "focusLost": true        the window lost the focus this frame
//   "comment": "..."         ignored (also beside "events")
// Beside "events", a recorded run may hold:
//   "frameTimes": [[seconds, count], ...]  the real duration of the frames from frame 0, in
//                            runs of equal frames (later frames: the run's own, 1/60 s headless)
//   "replay": {"scene": NAME, "stageHash": HEX, "seed": N, "frames": N, "digest": HEX}
//                            what the recorded run played and how it ended
// Frames count from 0, the first frame of the run; positions are window pixels, y up.
// Limits: frames up to maxFrame, strokes of 1 to maxStrokeFrames frames, finger ids 0 to
// maxFingerId, coordinates within +-maxCoordinate, files up to maxFileBytes nested at most
// maxDepth deep.
class ScriptedInputSource : public InputSource {
public:
    static constexpr long maxFrame = 100'000'000;  // about 19 days at 60 frames a second
    static constexpr long maxStrokeFrames = 1'000'000;
    static constexpr int maxFingerId = 31;
    static constexpr float maxCoordinate = 1e6f;
    static constexpr std::uintmax_t maxFileBytes = 1u << 20;
    static constexpr int maxDepth = 16;

    // Throws ContentError naming the file, the event and the field.
    static ScriptedInputSource load(const std::filesystem::path& file);
    static ScriptedInputSource parse(const nlohmann::json& script, const std::string& file);

    void poll(Input& input, long frame) override;
    float frameTime(long frame, float given) override;
    // The "replay" object of a recorded run; null for a plain input file.
    const nlohmann::json& replay() const { return replay_; }
    // The last frame that does something.
    long lastFrame() const { return lastFrame_; }

private:
    enum class Kind { Move, Press, Release, Button, ButtonUp, Key, KeyUp, Touch, FocusLost };
    // One thing done on every frame from `first` to `last`. A stroke (drag or swipe) moves
    // from `from` at frame `origin` to `to` at frame `origin + steps`; anything else stays at
    // `to`. Strokes are kept as one action each, so a long one costs no more than a short one.
    struct Action {
        long first = 0, last = 0;
        long origin = 0;
        long steps = 0;
        std::uint32_t order = 0;  // the order in which the file gave them
        Kind kind = Kind::Move;   // FocusLost uses no other field
        std::uint32_t name = 0;   // index into names_
        int finger = 0;
        TouchPhase phase = TouchPhase::Began;
        Vec2 from{}, to{};

        Vec2 position(long frame) const;
    };

    void add(Action action);
    std::uint32_t nameIndex(const std::string& name);

    std::vector<Action> actions_;  // by first frame, then by order
    std::vector<std::string> names_;
    std::vector<std::uint32_t> active_;  // actions running in the last polled frame, by order
    std::size_t next_ = 0;
    long lastFrame_ = -1;
    std::vector<float> frameSeconds_;  // per run of frames
    std::vector<long> frameRunEnds_;   // the first frame after each run
    nlohmann::json replay_;
};

}  // namespace crease
