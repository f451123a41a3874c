#pragma once

#include <string>

#include "platform/content/field_codec.hpp"

namespace crease {

class AudioMixer;

// An audio source's output: a group of the game's mixer, by name ("SFX", "BGM").
struct AudioMixerGroup {
    std::string name;

    explicit operator bool() const { return !name.empty(); }
    // The mixer the group belongs to; throws MissingComponent when the game has no audio.
    AudioMixer& audioMixer() const;
};

template <>
struct FieldCodec<AudioMixerGroup> {
    static AudioMixerGroup read(const Json& j, const LoadContext& ctx);
};

}  // namespace crease
