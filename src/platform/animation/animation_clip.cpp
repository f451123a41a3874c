/*
 * Reads animation clips from JSON and samples their tracks. load() finds a clip in the cache or
 * passes the file to parse(), which checks it, splits each compound property into one track per
 * number and collects the events. Playback code then reads numbers with sample() and whole keys
 * with keyAt(); both rely on the time order that parse() enforces.
 */
#include "platform/animation/animation_clip.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "platform/content/asset_cache.hpp"

#include "platform/content/content_file.hpp"

namespace crease {

// Outside the keyed range the first or last value holds. Between two keys the value is linear:
// with keys (0, 0) and (2, 10), time 0.5 gives 0 + 10 * 0.5 / 2 = 2.5.
float AnimationClip::Track::sample(float time) const {
    if (keys.empty()) return 0;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key strictly later than time. The two returns above ensure that this key
    // exists and has a key before it, so it - 1 is valid. Where several keys share a time, the
    // last of them becomes a.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    // An on/off value must not be blended: halfway from 1 to 0 it would be 0.5, which a test
    // against zero still takes as on.
    if (property == AnimatedProperty::Active) return a.value;
    const float span = b.time - a.time;
    return span <= 0 ? b.value : a.value + (b.value - a.value) * (time - a.time) / span;
}

// Gives the latest key at or before time, or the first key when time precedes them all. It needs
// at least one key, which parse() guarantees; the reference points into keys and lasts only while
// they are unchanged.
const AnimationClip::Key& AnimationClip::Track::keyAt(float time) const {
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return it == keys.begin() ? keys.front() : *(it - 1);
}

namespace {

// Maps a property name in the file to the single-number properties it drives. The order of parts
// must match the order in which keyValues() returns its numbers.
struct Expansion {
    const char* name;
    std::vector<AnimatedProperty> parts;
};

const std::vector<Expansion>& expansions() {
    using P = AnimatedProperty;
    // Static, so the iterator that parse() keeps into this table stays valid between calls.
    static const std::vector<Expansion> e = {{"position", {P::PositionX, P::PositionY, P::PositionZ}},
                                             {"position.x", {P::PositionX}},
                                             {"position.y", {P::PositionY}},
                                             {"position.z", {P::PositionZ}},
                                             {"rotation", {P::Rotation}},
                                             {"scale", {P::ScaleX, P::ScaleY}},
                                             {"scale.x", {P::ScaleX}},
                                             {"scale.y", {P::ScaleY}},
                                             {"active", {P::Active}},
                                             {"color", {P::ColorR, P::ColorG, P::ColorB, P::ColorA}},
                                             {"alpha", {P::ColorA}},
                                             {"sprite", {P::Sprite}},
                                             {"fillAmount", {P::FillAmount}}};
    return e;
}

// The values of one key for each part of the property.
std::vector<float> keyValues(const Json& v, const std::string& property, const LoadContext& ctx) {
    // Stored as a number so that it fits the same Key as the rest; a reader tests it against zero.
    if (property == "active") return {FieldCodec<bool>::read(v, ctx) ? 1.0f : 0.0f};
    if (property == "color") {
        Color c = FieldCodec<Color>::read(v, ctx);
        return {c.r, c.g, c.b, c.a};
    }
    if (property == "position") {
        Vec3 p = FieldCodec<Vec3>::read(v, ctx);
        return {p.x, p.y, p.z};
    }
    if (property == "scale") {
        // A single number scales both axes alike: 2 becomes {2, 2}.
        if (v.is_number()) return {v.get<float>(), v.get<float>()};
        Vec2 s = FieldCodec<Vec2>::read(v, ctx);
        return {s.x, s.y};
    }
    // The remaining names, such as "position.x" or "alpha", have one part and so one number.
    // "sprite" does not come here, as parse() handles it first.
    return {FieldCodec<float>::read(v, ctx)};
}

}  // namespace

// Checks and converts one clip. Tracks and events are both optional, and the latest time seen in
// either becomes the length when the file gives none.
AnimationClipPtr AnimationClip::parse(const Json& j, const LoadContext& ctx) {
    if (!j.is_object()) ctx.fail("an animation clip is an object");
    // Unknown keys are rejected rather than skipped, so a misspelled "loop" or "length" does not
    // pass unnoticed.
    for (const auto& [key, value] : j.items())
        if (key != "name" && key != "length" && key != "loop" && key != "tracks" && key != "events")
            ctx.fail("unknown clip key '" + key + "'");
    auto clip = std::make_shared<AnimationClip>();
    if (j.contains("name")) clip->name = FieldCodec<std::string>::read(j["name"], ctx);
    clip->loop = j.contains("loop") && FieldCodec<bool>::read(j["loop"], ctx);
    float last = 0;
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) ctx.fail("tracks must be an array");
        for (const Json& t : j["tracks"]) {
            // A copy, so that the longer field name appears in track errors and does not leak into
            // those for events or length.
            LoadContext tc = ctx;
            tc.field = ctx.field + ".tracks";
            if (!t.is_object() || !t.contains("property") || !t.contains("keys"))
                tc.fail("a track has a property and keys");
            const std::string property = FieldCodec<std::string>::read(t["property"], tc);
            auto ex = std::find_if(expansions().begin(), expansions().end(),
                                   [&](const Expansion& e) { return property == e.name; });
            if (ex == expansions().end()) tc.fail("unknown animated property '" + property + "'");
            // Index of the first track made for this entry; its parts follow in order, so part i
            // is at first + i. For "color" as the second entry after a "position", first is 3 and
            // alpha lands at 6.
            const std::size_t first = clip->tracks.size();
            for (AnimatedProperty p : ex->parts) {
                Track track;
                track.path = t.contains("path") ? FieldCodec<std::string>::read(t["path"], tc) : "";
                track.property = p;
                clip->tracks.push_back(track);
            }
            if (!t["keys"].is_array() || t["keys"].empty()) tc.fail("a track needs keys");
            float previous = -1;
            for (const Json& k : t["keys"]) {
                if (!k.is_array() || k.size() != 2) tc.fail("a key is [time, value]");
                const float time = FieldCodec<float>::read(k[0], tc);
                // Equal times pass, which allows a jump: the keys (1, 0) and (1, 5) switch the
                // value from 0 to 5 at time 1.
                if (time < previous) tc.fail("keys must be in time order");
                previous = time;
                last = std::max(last, time);
                // A sprite key carries a picture and no number, so it fills Key::sprite, leaves
                // value at 0 and skips the numeric steps below.
                if (property == "sprite") {
                    Key key;
                    key.time = time;
                    key.sprite = FieldCodec<SpritePtr>::read(k[1], tc);
                    clip->tracks[first].keys.push_back(key);
                    continue;
                }
                std::vector<float> values = keyValues(k[1], property, tc);
                // Animated objects carry colliders: keep them where the physics can follow.
                if (property.starts_with("position") || property.starts_with("scale"))
                    for (float v : values)
                        if (std::fabs(v) > ContentLimits::kMaxWorldExtent)
                            tc.fail(property + " key beyond " +
                                    std::to_string(static_cast<int>(ContentLimits::kMaxWorldExtent)) +
                                    " world units");
                // Deals one number to each part's track, all at the same time: the position key
                // [1, [2, 0]] adds 2 to the x track and 0 to the y track.
                for (std::size_t i = 0; i < ex->parts.size(); ++i)
                    clip->tracks[first + i].keys.push_back(
                        Key{time, i < values.size() ? values[i] : 0, nullptr});
            }
        }
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) ctx.fail("events must be an array");
        for (const Json& e : j["events"]) {
            if (!e.is_object() || !e.contains("time") || !e.contains("function"))
                ctx.fail("an event has a time and a function");
            Event ev;
            ev.time = FieldCodec<float>::read(e["time"], ctx);
            ev.function = FieldCodec<std::string>::read(e["function"], ctx);
            ev.argument = e.value("argument", Json());
            last = std::max(last, ev.time);
            clip->events.push_back(ev);
        }
        // Stable, so events with the same time keep their order in the file.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const Event& a, const Event& b) { return a.time < b.time; });
    }
    // With the last key at 1.5 and an event at 2, a clip without "length" lasts 2. A length given
    // in the file wins, even if it is shorter than the keys.
    clip->length = j.contains("length") ? FieldCodec<float>::read(j["length"], ctx) : last;
    if (clip->length < 0) ctx.fail("length must not be negative");
    return clip;
}

// Clips are cached by resolved path and shared as const, so users of the same file hold the same
// clip. The cache is filled only after parse() has returned.
AnimationClipPtr AnimationClip::load(const std::string& file) {
    static AssetCache<std::string, AnimationClipPtr> cache;
    const std::string path = assetPath(file).string();
    if (const auto* cached = cache.find(path)) return *cached;
    std::ifstream in(path);
    LoadContext ctx;
    // Set before the first check, so that a failure to open the file already names it.
    ctx.file = file;
    if (!in) ctx.fail("cannot read animation clip");
    auto clip = parse(parseContentJson(in, file), ctx);
    return cache.put(path, clip);
}

}  // namespace crease
