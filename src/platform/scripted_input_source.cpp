/*
 * Plays pointer, touch, button and key input from a JSON script. Loading expands each event into
 * single actions tied to a frame, so that a drag becomes a press, moves and a release. The actions
 * are then sorted by frame, and poll() walks them with an index that only moves forward, handing
 * those of the asked frame to the input.
 */
#include "platform/scripted_input_source.hpp"

#include <algorithm>
#include <fstream>

#include "platform/errors.hpp"

namespace crease {

namespace {

using nlohmann::json;

struct Where {
    const std::string& file;
    std::size_t event;
    // Events count from 0 in file order: a bad tap in the third one reads "run.json: event 2,
    // field 'tap': expected [x, y]".
    [[noreturn]] void fail(std::string_view field, std::string_view what) const {
        throw ContentError(file + ": event " + std::to_string(event) + ", field '" +
                           std::string(field) + "': " + std::string(what));
    }
};

Vec2 readPoint(const json& j, std::string_view field, const Where& at) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        at.fail(field, "expected [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}

// The caller divides by the result, so it must not be 0. A value written as 3.0 is refused too,
// because the JSON library holds it as a float.
int readCount(const json& obj, std::string_view field, const Where& at) {
    auto it = obj.find(field);
    if (it == obj.end()) at.fail(field, "missing");
    if (!it->is_number_integer() || it->get<long>() < 1) at.fail(field, "expected a whole number of at least 1");
    return it->get<int>();
}

TouchPhase readPhase(const json& j, const Where& at) {
    static const std::pair<const char*, TouchPhase> phases[] = {
        {"began", TouchPhase::Began},
        {"moved", TouchPhase::Moved},
        {"stationary", TouchPhase::Stationary},
        {"ended", TouchPhase::Ended},
        {"canceled", TouchPhase::Canceled},
        {"cancelled", TouchPhase::Canceled},
    };
    if (j.is_string())
        for (const auto& [name, phase] : phases)
            if (j.get<std::string>() == name) return phase;
    at.fail("phase", "expected began, moved, stationary, ended or canceled");
}

std::vector<std::string> readNames(const json& j, std::string_view field, const Where& at) {
    if (!j.is_array()) at.fail(field, "expected a list of names");
    std::vector<std::string> names;
    for (const auto& n : j) {
        if (!n.is_string()) at.fail(field, "expected a list of names");
        names.push_back(n.get<std::string>());
    }
    return names;
}

Vec2 lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace

ScriptedInputSource ScriptedInputSource::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw ContentError(file.string() + ": cannot open the input file");
    // With exceptions turned off, bad JSON comes back as a discarded value, which lets the error
    // name the file.
    json script = json::parse(in, nullptr, false);
    if (script.is_discarded()) throw ContentError(file.string() + ": not valid JSON");
    return parse(script, file.string());
}

ScriptedInputSource ScriptedInputSource::parse(const json& script, const std::string& file) {
    if (!script.is_object() || !script.contains("events") || !script["events"].is_array())
        throw ContentError(file + ": expected {\"events\": [...]}");
    ScriptedInputSource source;
    const json& events = script["events"];
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Where at{file, i};
        const json& e = events[i];
        if (!e.is_object()) at.fail("", "expected an object");
        auto frameIt = e.find("frame");
        if (frameIt == e.end() || !frameIt->is_number_integer() || frameIt->get<long>() < 0)
            at.fail("frame", "expected a frame number of at least 0");
        const long f = frameIt->get<long>();
        for (const auto& [key, value] : e.items()) {
            if (key == "frame" || key == "comment") continue;
            if (key == "pointer") {
                source.add({f, Kind::Move, readPoint(value, key, at), {}, {}});
            } else if (key == "press" || key == "release") {
                // Only the type is checked here, so that e.value() below can read a boolean; the
                // action itself waits until the other keys are done.
                if (!value.is_boolean()) at.fail(key, "expected true or false");
            } else if (key == "tap") {
                Vec2 p = readPoint(value, key, at);
                // The move comes first because poll() passes no position on with a press or
                // release.
                source.add({f, Kind::Move, p, {}, {}});
                source.add({f, Kind::Press, p, {}, {}});
                source.add({f + 1, Kind::Release, p, {}, {}});
            } else if (key == "drag" || key == "swipe") {
                if (!value.is_object()) at.fail(key, "expected {\"from\", \"to\", \"frames\"}");
                if (!value.contains("from") || !value.contains("to")) at.fail(key, "needs from and to");
                Vec2 from = readPoint(value["from"], "from", at), to = readPoint(value["to"], "to", at);
                int n = readCount(value, "frames", at);
                if (key == "drag") {
                    source.add({f, Kind::Move, from, {}, {}});
                    source.add({f, Kind::Press, from, {}, {}});
                    // The moves start a frame after the press and end on the release frame: 4
                    // frames from x = 0 to 8, begun at frame 10, move to 2, 4, 6 and 8 on frames
                    // 11 to 14. The move at k = n brings the pointer to its end before the release
                    // on 14.
                    for (int k = 1; k <= n; ++k)
                        source.add({f + k, Kind::Move, lerp(from, to, float(k) / float(n)), {}, {}});
                    source.add({f + n, Kind::Release, to, {}, {}});
                } else {
                    int id = value.value("id", 0);
                    source.add({f, Kind::Touch, {}, {}, {id, from, TouchPhase::Began}});
                    // Stops before n because the ended touch brings its own position: 4 frames
                    // from frame 10 give began on 10, moved on 11 to 13 and ended on 14. With 1
                    // frame there is no moved touch.
                    for (int k = 1; k < n; ++k)
                        source.add({f + k, Kind::Touch, {}, {}, {id, lerp(from, to, float(k) / float(n)), TouchPhase::Moved}});
                    source.add({f + n, Kind::Touch, {}, {}, {id, to, TouchPhase::Ended}});
                }
            } else if (key == "touches") {
                if (!value.is_array()) at.fail(key, "expected a list of touches");
                for (const auto& t : value) {
                    if (!t.is_object() || !t.contains("position")) at.fail(key, "a touch needs id, phase and position");
                    // The id falls back to 0, but the phase has no default: its absence becomes
                    // null, which readPhase() refuses.
                    auto id = t.value("id", 0);
                    source.add({f, Kind::Touch, {}, {}, {id, readPoint(t["position"], "position", at),
                                                         readPhase(t.value("phase", json()), at)}});
                }
            } else if (key == "buttons" || key == "keys") {
                for (auto& name : readNames(value, key, at)) {
                    bool button = key == "buttons";
                    source.add({f, button ? Kind::Button : Kind::Key, {}, name, {}});
                    // Queued now for the next frame. If the next event presses the same key on
                    // that frame, the stable sort leaves this release ahead of that press, so the
                    // key goes up and down again.
                    source.add({f + 1, button ? Kind::ButtonUp : Kind::KeyUp, {}, name, {}});
                }
            } else {
                // A misspelt key ends the load rather than losing an action unnoticed.
                at.fail(key, "unknown field");
            }
        }
        // Press and release come after a move given in the same event.
        if (e.value("press", false)) source.add({f, Kind::Press, {}, {}, {}});
        if (e.value("release", false)) source.add({f, Kind::Release, {}, {}, {}});
    }
    // Needed because long actions overlap later events: a drag from frame 10 can reach past an
    // event at 12. poll() and lastFrame() rely on the order, and stability keeps a move ahead of
    // its press within a frame.
    std::stable_sort(source.actions_.begin(), source.actions_.end(),
                     [](const Action& a, const Action& b) { return a.frame < b.frame; });
    return source;
}

void ScriptedInputSource::add(Action action) { actions_.push_back(std::move(action)); }

// Frames must be asked for in rising order. Actions of frames passed over are dropped, not played
// late, and a second call for the same frame does nothing because next_ has moved on.
void ScriptedInputSource::poll(Input& input, long frame) {
    while (next_ < actions_.size() && actions_[next_].frame < frame) ++next_;
    for (; next_ < actions_.size() && actions_[next_].frame == frame; ++next_) {
        const Action& a = actions_[next_];
        switch (a.kind) {
            case Kind::Move: input.movePointer(a.position); break;
            case Kind::Press: input.pressPointer(); break;
            case Kind::Release: input.releasePointer(); break;
            case Kind::Button: input.pressButton(a.name); break;
            case Kind::ButtonUp: input.releaseButton(a.name); break;
            case Kind::Key: input.pressKey(a.name); break;
            case Kind::KeyUp: input.releaseKey(a.name); break;
            case Kind::Touch: input.addTouch(a.touch); break;
        }
    }
}

}  // namespace crease
