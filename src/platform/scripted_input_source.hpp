#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input.hpp"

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
//   "buttons": ["Left", ...] named buttons pressed for this frame
//   "keys": ["r", ...]       keys pressed for this frame
//   "comment": "..."         ignored
// Frames count from 0, the first frame of the run; positions are window pixels, y up.
class ScriptedInputSource : public InputSource {
public:
    // Throws ContentError naming the file, the event and the field.
    static ScriptedInputSource load(const std::filesystem::path& file);
    static ScriptedInputSource parse(const nlohmann::json& script, const std::string& file);

    void poll(Input& input, long frame) override;
    // The last frame that does something.
    long lastFrame() const { return actions_.empty() ? -1 : actions_.back().frame; }

private:
    enum class Kind { Move, Press, Release, Button, ButtonUp, Key, KeyUp, Touch };
    struct Action {
        long frame;
        Kind kind;
        Vec2 position;
        std::string name;
        Touch touch;
    };

    void add(Action action);

    std::vector<Action> actions_;  // sorted by frame, stable within one frame
    std::size_t next_ = 0;
};

}  // namespace crease
