#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/content/field_codec.hpp"
#include "platform/render/sprite.hpp"

namespace crease {

enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    Rotation,
    ScaleX,
    ScaleY,
    Active,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    Sprite,
    FillAmount
};

// Keyframed tracks on properties of an object or its descendants, and events that call public
// operations at set times. In a data file:
//   {"length": 1, "loop": false,
//    "tracks": [{"path": "Child", "property": "position", "keys": [[0, [0, 0]], [1, [2, 0]]]}, ...],
//    "events": [{"time": 1, "function": "StartTime", "argument": null}]}
// Properties: position, position.x/y/z, rotation, scale (number or [x, y]), scale.x/y, active,
// color, alpha, sprite (art file), fillAmount. Numbers are interpolated linearly; active and
// sprite hold their value until the next key.
class AnimationClip {
public:
    struct Key {
        float time = 0;
        float value = 0;
        SpritePtr sprite;
    };
    struct Track {
        std::string path;
        AnimatedProperty property = AnimatedProperty::PositionX;
        std::vector<Key> keys;
        float sample(float time) const;
        const Key& keyAt(float time) const;
    };
    struct Event {
        float time = 0;
        std::string function;
        Json argument;
    };

    static std::shared_ptr<const AnimationClip> load(const std::string& file);
    static std::shared_ptr<const AnimationClip> parse(const Json& j, const LoadContext& ctx);

    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<Track> tracks;
    std::vector<Event> events;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace crease
