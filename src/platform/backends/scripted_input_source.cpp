/*
 * Turns a JSON input file into timed actions and feeds them to the game's input frame by frame.
 * load() checks the file itself and hands the parsed JSON to parse(), which checks the fields and
 * breaks gestures such as a tap or a drag into simple actions, sorted by the frame they start on.
 * poll() walks that list with a cursor that only moves forward, so frames must be asked for in
 * rising order and a source plays once. frameTime() answers separately, from the recorded runs of
 * frame durations. Bad content ends in a ContentError that names the file.
 */
#include "platform/backends/scripted_input_source.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "platform/base/errors.hpp"
#include "platform/backends/sdl_input_source.hpp"

namespace crease {

namespace {

using nlohmann::json;

// Names the place of an error, with events counted from 0: "a.json: event 3, field 'drag.frames':
// missing". It refers to the file name without copying it, so that string must outlive it.
struct Where {
    const std::string& file;
    std::size_t event;
    [[noreturn]] void fail(std::string_view field, std::string_view what) const {
        throw ContentError(file + ": event " + std::to_string(event) + ", field '" + std::string(field) +
                           "': " + std::string(what));
    }
};

// Nested fields are reported by their path: "drag" and "to" give "drag.to".
std::string join(std::string_view parent, std::string_view child) {
    return std::string(parent) + "." + std::string(child);
}

// A whole number within [min, max]; JSON keeps large positive numbers unsigned.
long readWhole(const json& j, std::string_view field, const Where& at, long min, long max,
               std::string_view what) {
    bool inRange = false;
    // Tested first because an unsigned number also counts as an integer, and one above the signed
    // range would turn negative when read as such.
    if (j.is_number_unsigned()) {
        const std::uint64_t v = j.get<std::uint64_t>();
        inRange = v <= static_cast<std::uint64_t>(max) && (min <= 0 || v >= static_cast<std::uint64_t>(min));
    } else if (j.is_number_integer()) {
        const std::int64_t v = j.get<std::int64_t>();
        inRange = v >= min && v <= max;
    }
    // Other kinds of value leave inRange false too, so 2.5, 2.0 and "2" fail with the same
    // message.
    if (!inRange)
        at.fail(field, std::string(what) + " from " + std::to_string(min) + " to " + std::to_string(max));
    return static_cast<long>(j.get<std::int64_t>());
}

Vec2 readPoint(const json& j, std::string_view field, const Where& at) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        at.fail(field, "expected [x, y]");
    const double limit = ScriptedInputSource::maxCoordinate;
    const double x = j[0].get<double>(), y = j[1].get<double>();
    // Written as a negated "within" so that NaN, for which comparisons are false, fails as well.
    // The test is made on the doubles, before they are narrowed to float.
    if (!(std::abs(x) <= limit && std::abs(y) <= limit))
        at.fail(field, "expected coordinates within +-" + std::to_string(static_cast<long>(limit)));
    return {static_cast<float>(x), static_cast<float>(y)};
}

// The fields of a nested object, each known.
void checkFields(const json& obj, std::string_view field, std::initializer_list<std::string_view> known,
                 const Where& at) {
    // A misspelt field is an error, so it cannot be passed over unnoticed while the gesture runs
    // without it.
    for (const auto& [key, value] : obj.items())
        if (std::find(known.begin(), known.end(), key) == known.end())
            at.fail(join(field, key), "unknown field");
}

// The result refers into obj and is good only as long as obj is. fail() does not return, so the
// iterator is valid at the end.
const json& member(const json& obj, std::string_view parent, std::string_view name, const Where& at) {
    auto it = obj.find(name);
    if (it == obj.end()) at.fail(join(parent, name), "missing");
    return *it;
}

TouchPhase readPhase(const json& j, std::string_view field, const Where& at) {
    // Both spellings of "canceled" are read; the recorder writes the one with a single l.
    static const std::pair<const char*, TouchPhase> phases[] = {
        {"began", TouchPhase::Began},           {"moved", TouchPhase::Moved},
        {"stationary", TouchPhase::Stationary}, {"ended", TouchPhase::Ended},
        {"canceled", TouchPhase::Canceled},     {"cancelled", TouchPhase::Canceled},
    };
    if (j.is_string())
        for (const auto& [name, phase] : phases)
            if (j.get<std::string>() == name) return phase;
    // A value that is not a string ends here as well. No return is needed, since fail() always
    // throws.
    at.fail(field, "expected began, moved, stationary, ended or canceled");
}

bool isButtonName(std::string_view name) {
    for (std::string_view b : {"Left", "Right", "Up", "Down"})
        if (name == b) return true;
    return false;
}

std::vector<std::string> readNames(const json& j, std::string_view field, const Where& at) {
    // The field's own name decides which list of names applies: the four buttons, or the keys
    // SdlInputSource knows.
    const bool buttons = field == "buttons";
    if (!j.is_array()) at.fail(field, "expected a list of names");
    std::vector<std::string> names;
    for (const auto& n : j) {
        if (!n.is_string()) at.fail(field, "expected a list of names");
        const std::string& name = n.get_ref<const std::string&>();
        if (buttons && !isButtonName(name))
            at.fail(field, "no button '" + name + "': expected Left, Right, Up or Down");
        if (!buttons && !SdlInputSource::isKeyName(name))
            at.fail(field,
                    "no key '" + name + "': expected a lower-case key name such as r, space or escape");
        names.push_back(name);
    }
    return names;
}

Vec2 lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace

// An action without steps stands at one point. Otherwise a drag from x 100 to 200 over 4 frames
// from frame 10 is at 125 on frame 11 and at exactly 200 on frame 14.
Vec2 ScriptedInputSource::Action::position(long frame) const {
    if (steps == 0) return to;
    return lerp(from, to, static_cast<float>(frame - origin) / static_cast<float>(steps));
}

ScriptedInputSource ScriptedInputSource::load(const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    const std::string name = file.string();
    std::error_code ec;
    // With an error code, status() reports trouble through the file type instead of throwing, so
    // each case below gets its own message.
    const fs::file_status status = fs::status(file, ec);
    if (status.type() == fs::file_type::not_found) throw ContentError(name + ": no such input file");
    if (status.type() == fs::file_type::none)
        throw ContentError(name + ": cannot read the input file: " + ec.message());
    if (fs::is_directory(status)) throw ContentError(name + ": is a folder, not an input file");
    if (!fs::is_regular_file(status)) throw ContentError(name + ": not a regular file");
    // The size is tested before the buffer is made, so an oversized file is not read into memory.
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) throw ContentError(name + ": cannot read the input file: " + ec.message());
    if (size > maxFileBytes)
        throw ContentError(name + ": the input file is larger than " + std::to_string(maxFileBytes >> 20) +
                           " MiB");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(name + ": cannot open the input file: " + std::strerror(errno));
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Catches both changes: fewer bytes than the size said, or a byte left after them.
    if (in.gcount() != static_cast<std::streamsize>(text.size()) ||
        in.peek() != std::char_traits<char>::eof())
        throw ContentError(name + ": the input file changed while it was read");
    // The depth is checked while parsing, so a deeply nested file never becomes a deep tree.
    const json::parser_callback_t depth = [&](int level, json::parse_event_t event, json&) {
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) &&
            level >= maxDepth)
            throw ContentError(name + ": nested deeper than " + std::to_string(maxDepth) + " levels");
        return true;
    };
    // With exceptions off, a syntax error gives a discarded value, reported below with the file's
    // name. The ContentError thrown by the depth check still passes through.
    json script = json::parse(text, depth, false);
    if (script.is_discarded()) throw ContentError(name + ": not valid JSON");
    return parse(script, name);
}

// Also takes JSON built in memory: the recorder's undo hands its running attempt in here. The name
// given serves only the error messages.
ScriptedInputSource ScriptedInputSource::parse(const json& script, const std::string& file) {
    if (!script.is_object() || !script.contains("events") || !script["events"].is_array())
        throw ContentError(file + ": expected {\"events\": [...]}");
    for (const auto& [key, value] : script.items())
        if (key != "events" && key != "comment" && key != "frameTimes" && key != "replay")
            throw ContentError(file + ": unknown field '" + key + "'");
    ScriptedInputSource source;
    if (auto it = script.find("replay"); it != script.end()) {
        if (!it->is_object()) throw ContentError(file + ": field 'replay': expected an object");
        // Kept as it is; the recorder reads its fields when the replay starts and ends.
        source.replay_ = *it;
    }
    if (auto it = script.find("frameTimes"); it != script.end()) {
        const auto bad = [&] {
            throw ContentError(file + ": field 'frameTimes': expected [[seconds, count], ...] with seconds " +
                               "from 0 to 1 and counts of at least 1, up to " + std::to_string(maxFrame) +
                               " frames");
        };
        if (!it->is_array()) bad();
        // Each run is stored by the frame after its last: [[0.02, 3], [0.03, 2]] gives the ends 3
        // and 5. frameTime() searches these ends, which rise because counts are at least 1.
        long end = 0;
        for (const json& run : *it) {
            if (!run.is_array() || run.size() != 2 || !run[0].is_number() || !run[1].is_number_integer())
                bad();
            const double seconds = run[0].get<double>();
            const std::int64_t count = run[1].get<std::int64_t>();
            // The count is compared with the room left, not added first, so a huge number cannot
            // overflow the sum.
            if (!(seconds >= 0 && seconds <= 1) || count < 1 || count > maxFrame - end) bad();
            end += static_cast<long>(count);
            source.frameSeconds_.push_back(static_cast<float>(seconds));
            source.frameRunEnds_.push_back(end);
        }
    }
    const json& events = script["events"];
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Where at{file, i};
        const json& e = events[i];
        if (!e.is_object()) at.fail("", "expected an object");
        auto frameIt = e.find("frame");
        if (frameIt == e.end()) at.fail("frame", "missing");
        // Bounded so that every frame the event reaches (f + 1, f + F) stays far from overflow.
        const long f = readWhole(*frameIt, "frame", at, 0, maxFrame, "expected a frame number");
        // The object's keys come in sorted order, not as they were written, so press and release
        // are only noted in the loop and added after it.
        bool press = false, release = false;
        for (const auto& [key, value] : e.items()) {
            if (key == "frame" || key == "comment") continue;
            if (key == "pointer") {
                source.add({.first = f, .last = f, .kind = Kind::Move, .to = readPoint(value, key, at)});
            } else if (key == "press" || key == "release") {
                // False is allowed and does nothing.
                if (!value.is_boolean()) at.fail(key, "expected true or false");
                (key == "press" ? press : release) = value.get<bool>();
            } else if (key == "tap") {
                // A tap on frame 10 moves and presses on 10 and releases on 11, so the press is
                // held across a frame.
                const Vec2 p = readPoint(value, key, at);
                source.add({.first = f, .last = f, .kind = Kind::Move, .to = p});
                source.add({.first = f, .last = f, .kind = Kind::Press});
                source.add({.first = f + 1, .last = f + 1, .kind = Kind::Release});
            } else if (key == "drag" || key == "swipe") {
                // A drag moves the pointer, a swipe moves a finger. Only the swipe may carry an
                // id; a drag with one fails as having an unknown field.
                const bool drag = key == "drag";
                if (!value.is_object()) at.fail(key, "expected {\"from\", \"to\", \"frames\"}");
                if (drag)
                    checkFields(value, key, {"from", "to", "frames"}, at);
                else
                    checkFields(value, key, {"from", "to", "frames", "id"}, at);
                const Vec2 from = readPoint(member(value, key, "from", at), join(key, "from"), at);
                const Vec2 to = readPoint(member(value, key, "to", at), join(key, "to"), at);
                const long n = readWhole(member(value, key, "frames", at), join(key, "frames"), at, 1,
                                         maxStrokeFrames, "expected a whole number of frames");
                if (drag) {
                    // With 4 frames from frame 10, the pointer is pressed at the start on 10,
                    // glides on 11 to 14 and is released on 14. The release is added after the
                    // glide, so it happens at the end point.
                    source.add({.first = f, .last = f, .kind = Kind::Move, .to = from});
                    source.add({.first = f, .last = f, .kind = Kind::Press});
                    source.add({.first = f + 1,
                                .last = f + n,
                                .origin = f,
                                .steps = n,
                                .kind = Kind::Move,
                                .from = from,
                                .to = to});
                    source.add({.first = f + n, .last = f + n, .kind = Kind::Release});
                } else {
                    const int id = value.contains("id")
                                       ? static_cast<int>(readWhole(value["id"], join(key, "id"), at, 0,
                                                                    maxFingerId, "expected a finger id"))
                                       : 0;
                    source.add({.first = f, .last = f, .kind = Kind::Touch, .finger = id, .to = from});
                    // A swipe of one frame has nothing between its first and last touch. With 4
                    // frames from frame 10, the finger moves on 11 to 13 and ends on 14, so it is
                    // reported once on its last frame.
                    if (n > 1)
                        source.add({.first = f + 1,
                                    .last = f + n - 1,
                                    .origin = f,
                                    .steps = n,
                                    .kind = Kind::Touch,
                                    .finger = id,
                                    .phase = TouchPhase::Moved,
                                    .from = from,
                                    .to = to});
                    source.add({.first = f + n,
                                .last = f + n,
                                .kind = Kind::Touch,
                                .finger = id,
                                .phase = TouchPhase::Ended,
                                .to = to});
                }
            } else if (key == "touches") {
                if (!value.is_array()) at.fail(key, "expected a list of touches");
                // The index becomes part of the field's name, so an error points at
                // "touches[1].phase".
                for (std::size_t k = 0; k < value.size(); ++k) {
                    const std::string field = key + "[" + std::to_string(k) + "]";
                    const json& t = value[k];
                    if (!t.is_object()) at.fail(field, "expected {\"id\", \"phase\", \"position\"}");
                    checkFields(t, field, {"id", "phase", "position"}, at);
                    const int id = t.contains("id")
                                       ? static_cast<int>(readWhole(t["id"], join(field, "id"), at, 0,
                                                                    maxFingerId, "expected a finger id"))
                                       : 0;
                    const TouchPhase phase =
                        readPhase(member(t, field, "phase", at), join(field, "phase"), at);
                    const Vec2 p = readPoint(member(t, field, "position", at), join(field, "position"), at);
                    source.add(
                        {.first = f, .last = f, .kind = Kind::Touch, .finger = id, .phase = phase, .to = p});
                }
            } else if (key == "focusLost") {
                if (!value.is_boolean()) at.fail(key, "expected true or false");
                if (value.get<bool>()) source.add({.first = f, .last = f, .kind = Kind::FocusLost});
            } else if (key == "buttons" || key == "keys") {
                const bool button = key == "buttons";
                for (const std::string& name : readNames(value, key, at)) {
                    // The action holds an index into the list of names, so it carries no string of
                    // its own.
                    const std::uint32_t index = source.nameIndex(name);
                    source.add(
                        {.first = f, .last = f, .kind = button ? Kind::Button : Kind::Key, .name = index});
                    // The key or button goes up one frame later. Given on frames 5 and 6 by two
                    // events in that order, it goes up and then down again on 6, because the first
                    // event's actions come first.
                    source.add({.first = f + 1,
                                .last = f + 1,
                                .kind = button ? Kind::ButtonUp : Kind::KeyUp,
                                .name = index});
                }
            } else {
                at.fail(key, "unknown field");
            }
        }
        // Press and release come after a move given in the same event.
        if (press) source.add({.first = f, .last = f, .kind = Kind::Press});
        if (release) source.add({.first = f, .last = f, .kind = Kind::Release});
    }
    // poll() relies on this order to stop at the first action still to come. The file's order
    // survives in each action's own number.
    std::stable_sort(source.actions_.begin(), source.actions_.end(),
                     [](const Action& a, const Action& b) { return a.first < b.first; });
    // Looks at the last frames because the action that starts last need not end last: a long drag
    // can outlive a later tap.
    for (const Action& a : source.actions_) source.lastFrame_ = std::max(source.lastFrame_, a.last);
    // Polling never allocates: at most every action runs at once.
    source.active_.reserve(source.actions_.size());
    return source;
}

void ScriptedInputSource::add(Action action) {
    // The number is the position before sorting, which is the file's order; poll() uses it to
    // order the actions of a frame.
    action.order = static_cast<std::uint32_t>(actions_.size());
    actions_.push_back(action);
}

// A repeated name gets the index it already has. New names go to the end, so indices given out
// earlier stay right.
std::uint32_t ScriptedInputSource::nameIndex(const std::string& name) {
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it != names_.end()) return static_cast<std::uint32_t>(it - names_.begin());
    names_.push_back(name);
    return static_cast<std::uint32_t>(names_.size() - 1);
}

void ScriptedInputSource::poll(Input& input, long frame) {
    // Actions whose last frame has passed leave first; the others keep their order.
    std::erase_if(active_, [&](std::uint32_t i) { return actions_[i].last < frame; });
    // Actions of one frame run in the file's order, whether they started now or earlier.
    for (; next_ < actions_.size() && actions_[next_].first <= frame; ++next_) {
        // When polling skips frames, an action that began and ended within the gap is dropped, not
        // run late.
        if (actions_[next_].last < frame) continue;
        const std::uint32_t order = actions_[next_].order;
        // Finds the place by file order: a drag with number 2 that began earlier still runs before
        // an action with number 7 that begins now.
        auto at = std::upper_bound(active_.begin(), active_.end(), order,
                                   [&](std::uint32_t o, std::uint32_t i) { return o < actions_[i].order; });
        active_.insert(at, static_cast<std::uint32_t>(next_));
    }
    for (std::uint32_t i : active_) {
        const Action& a = actions_[i];
        switch (a.kind) {
            case Kind::Move:
                // The position is worked out anew from the frame number, so a glide gathers no
                // rounding error from step to step.
                input.movePointer(a.position(frame));
                break;
            case Kind::Press:
                input.pressPointer();
                break;
            case Kind::Release:
                input.releasePointer();
                break;
            case Kind::Button:
                input.pressButton(names_[a.name]);
                break;
            case Kind::ButtonUp:
                input.releaseButton(names_[a.name]);
                break;
            case Kind::Key:
                input.pressKey(names_[a.name]);
                break;
            case Kind::KeyUp:
                input.releaseKey(names_[a.name]);
                break;
            case Kind::Touch:
                input.addTouch({a.finger, a.position(frame), a.phase});
                break;
            case Kind::FocusLost:
                input.loseFocus();
                break;
        }
    }
}

float ScriptedInputSource::frameTime(long frame, float given) {
    // Finds the first run that ends after this frame. With ends 3 and 5, frame 2 falls in the
    // first run and frame 3 in the second.
    const auto run = std::upper_bound(frameRunEnds_.begin(), frameRunEnds_.end(), frame);
    // Beyond the recorded runs, or without any, the caller's time stands. The test for a negative
    // frame is needed because the search would put it in the first run.
    if (frame < 0 || run == frameRunEnds_.end()) return given;
    return frameSeconds_[static_cast<std::size_t>(run - frameRunEnds_.begin())];
}

}  // namespace crease
