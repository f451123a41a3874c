#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/field_codec.hpp"

namespace crease {

// A mono sound in 16-bit samples. Clips come from WAV or Ogg Vorbis files (channels mixed down) or are synthesised from a small
// description of notes, so that every sound of the game can be made again from its text:
//   {"synth": {"sampleRate": 44100, "notes": [{"wave": "sine", "freq": 440, "to": 660,
//     "duration": 0.2, "volume": 0.5, "attack": 0.01, "release": 0.1, "at": 0}, ...]}}
// Waves: sine, square, triangle, saw, noise. Notes without "at" follow the previous one.
class AudioClip {
public:
    static std::shared_ptr<const AudioClip> load(const std::string& file);
    static std::shared_ptr<const AudioClip> synthesise(const Json& description, const std::string& name);
    static std::shared_ptr<const AudioClip> fromSamples(std::vector<std::int16_t> samples, int sampleRate,
                                                        std::string name);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }
    std::uint64_t id() const { return id_; }

private:
    AudioClip() = default;
    std::string name_;
    int sampleRate_ = 44100;
    std::vector<std::int16_t> samples_;
    std::uint64_t id_ = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// "audio/click.wav", "audio/theme.ogg", "audio/click.json" (a synth description file) or the description inline.
template <>
struct FieldCodec<AudioClipPtr> {
    static AudioClipPtr read(const Json& j, const LoadContext& ctx);
};

}  // namespace crease
