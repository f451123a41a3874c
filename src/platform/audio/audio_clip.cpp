/*
 * Makes mono 16-bit clips from three sources: notes described in JSON, Ogg Vorbis files, and WAV
 * files read through SDL. Each path ends in fromSamples, which checks the sample rate and gives
 * the clip its id. Files go through load, which picks the decoder by the ending of the path and
 * caches the result by that path. A field can also hold a synthesised clip inline, which is built
 * anew on each read and bypasses the cache.
 */
#include "platform/audio/audio_clip.hpp"

#include <SDL.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <cstring>
#include <numbers>
#include <stdexcept>

#include "platform/content/asset_cache.hpp"
#include "platform/content/content_file.hpp"
#include "platform/render/sprite.hpp"

namespace crease {

namespace {
// Goes up by one for each clip built, whatever its source, so two clips with equal samples still
// have different ids.
std::uint64_t gNextClipId = 1;

// Longer than any music track the game ships; a damaged header must not claim hours of sound.
constexpr double kMaxOggSeconds = 600;

// Decodes a whole Ogg Vorbis file, mixing its channels down to the clips' one.
AudioClipPtr loadOgg(const std::string& path, const std::string& name) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0)
        throw std::runtime_error("cannot read sound '" + path + "': not Ogg Vorbis");
    // Declared only after the open has succeeded; from here on the throws below and the normal
    // return all release the decoder.
    struct Closer {
        OggVorbis_File* f;
        ~Closer() { ov_clear(f); }
    } closer{&vf};
    const vorbis_info* info = ov_info(&vf, -1);
    if (info == nullptr || info->channels < 1 || info->rate < 1000 || info->rate > 192000)
        throw std::runtime_error("cannot read sound '" + path + "': unsupported stream");
    const int channels = info->channels;
    const int rate = static_cast<int>(info->rate);
    const auto maxFrames = static_cast<std::size_t>(kMaxOggSeconds * rate);
    std::vector<std::int16_t> samples;
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    // The length in the header only sizes the reservation, and is capped at 600 s, or 26,460,000
    // frames at 44100 Hz. It can be negative when the length is unknown, hence the test before the
    // cast.
    if (total > 0) samples.reserve(std::min(static_cast<std::size_t>(total), maxFrames));
    std::vector<std::int16_t> chunk(4096 * static_cast<std::size_t>(channels));
    int section = 0;
    for (;;) {
        // Asks for signed 16-bit samples in the machine's own byte order, so the bytes can be used
        // as int16 directly. One call may fill only part of the chunk; 0 marks the end of the
        // stream.
        const long bytes =
            ov_read(&vf, reinterpret_cast<char*>(chunk.data()), static_cast<int>(chunk.size() * 2),
                    SDL_BYTEORDER == SDL_BIG_ENDIAN, 2, 1, &section);
        if (bytes == 0) break;
        if (bytes < 0) throw std::runtime_error("cannot read sound '" + path + "': damaged Ogg Vorbis data");
        // An Ogg file can chain several streams, each with its own channel count, and the frame
        // arithmetic below holds only for the count read at the start.
        if (ov_info(&vf, section)->channels != channels)
            throw std::runtime_error("cannot read sound '" + path + "': channel count changes mid-stream");
        const std::size_t frames = static_cast<std::size_t>(bytes) / 2 / static_cast<std::size_t>(channels);
        for (std::size_t f = 0; f < frames; ++f) {
            // Summed as int because two loud channels overflow 16 bits: 30000 + 20000 is 50000,
            // and the average, 25000, fits again.
            int sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += chunk[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            samples.push_back(static_cast<std::int16_t>(sum / channels));
        }
        // Counts the frames really decoded, so the limit holds whatever length the header gave.
        if (samples.size() > maxFrames)
            throw std::runtime_error("cannot read sound '" + path + "': longer than ten minutes");
    }
    return AudioClip::fromSamples(std::move(samples), rate, name);
}
}  // namespace

AudioClipPtr AudioClip::fromSamples(std::vector<std::int16_t> samples, int sampleRate, std::string name) {
    if (sampleRate < 1000 || sampleRate > 192000)
        throw std::invalid_argument("sample rate must be 1000 to 192000");
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->samples_ = std::move(samples);
    clip->sampleRate_ = sampleRate;
    clip->name_ = std::move(name);
    clip->id_ = gNextClipId++;
    return clip;
}

namespace {

// A missing key gives the fallback, but a key with a wrong type is an error. Non-finite values are
// refused because NaN compares false and would slip through the callers' range checks.
double setting(const Json& j, const char* key, double fallback) {
    if (!j.contains(key)) return fallback;
    const Json& v = j[key];
    if (!v.is_number() || !std::isfinite(v.get<double>()))
        throw std::invalid_argument(std::string(key) + " must be a number");
    return v.get<double>();
}

}  // namespace

// Adds the notes into one float buffer and converts it at the end. The noise generator starts from
// a fixed value, so the same description gives the same samples each time, while its state runs on
// from note to note.
AudioClipPtr AudioClip::synthesise(const Json& d, const std::string& name) {
    if (!d.is_object() || !d.contains("notes") || !d["notes"].is_array())
        throw std::invalid_argument("a synthesised clip has notes");
    // Bounded so that a clip's samples stay a few megabytes.
    const double rateSetting = setting(d, "sampleRate", 44100);
    if (rateSetting < 8000 || rateSetting > 96000)
        throw std::invalid_argument("sampleRate must be within 8000..96000");
    const int rate = static_cast<int>(rateSetting);
    std::vector<float> mix;
    double cursor = 0;
    std::uint32_t noise = 0x9E3779B9u;
    for (const Json& n : d["notes"]) {
        if (!n.is_object()) throw std::invalid_argument("a note is an object");
        const std::string wave =
            n.contains("wave") && n["wave"].is_string() ? n["wave"].get<std::string>() : "sine";
        const double f0 = setting(n, "freq", 440.0), f1 = setting(n, "to", f0);
        const double duration = setting(n, "duration", 0.1), volume = setting(n, "volume", 0.5);
        const double attack = setting(n, "attack", 0.005), release = setting(n, "release", 0.05);
        // A note without "at" starts where the note listed before it ended, even if an earlier one
        // sounds longer. Notes given the same "at" overlap as a chord.
        const double at = setting(n, "at", cursor);
        // Must come before the casts to size_t and the resize below, which need times that are not
        // negative and have a bound.
        if (duration <= 0 || at < 0 || at + duration > 60)
            throw std::invalid_argument("note times out of range (a clip lasts at most 60 s)");
        if (wave != "sine" && wave != "square" && wave != "triangle" && wave != "saw" && wave != "noise")
            throw std::invalid_argument("unknown wave '" + wave + "'");
        const auto start = static_cast<std::size_t>(at * rate),
                   count = static_cast<std::size_t>(duration * rate);
        // Only ever grows, filling with silence, so earlier notes stay and a gap before a late
        // note is quiet.
        if (mix.size() < start + count) mix.resize(start + count, 0.0f);
        double phase = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double freq = f0 + (f1 - f0) * t / duration;
            // Phase is accumulated from the current frequency, so a glide has no jumps in the
            // wave. From 440 to 880 over 1 s, the frequency is 660 at 0.5 s.
            phase += freq / rate;
            const double p = phase - std::floor(phase);
            double v = 0;
            if (wave == "sine")
                v = std::sin(2 * std::numbers::pi * p);
            else if (wave == "square")
                v = p < 0.5 ? 1 : -1;
            else if (wave == "triangle")
                v = 4 * std::abs(p - 0.5) - 1;
            else if (wave == "saw")
                v = 2 * p - 1;
            else {
                noise = noise * 1664525u + 1013904223u;
                // The shift leaves 24 bits, 0 to 16777215, which the division and subtraction map
                // to -1 up to just below 1.
                v = static_cast<double>(noise >> 8) / 8388608.0 - 1;
            }
            // The lowest of full level, the attack ramp and the release ramp. With duration 0.1
            // and release 0.05, t = 0.075 gives 0.025 / 0.05 = 0.5. The floor of 1e-4 avoids
            // dividing by zero when a ramp is set to 0.
            const double env =
                std::min({1.0, t / std::max(attack, 1e-4), (duration - t) / std::max(release, 1e-4)});
            mix[start + i] += static_cast<float>(v * volume * std::max(0.0, env));
        }
        cursor = at + duration;
    }
    std::vector<std::int16_t> samples(mix.size());
    // Overlapping notes can add up beyond full scale, so 1.6 is clamped to 1 and becomes 32767
    // instead of overflowing the cast.
    std::transform(mix.begin(), mix.end(), samples.begin(),
                   [](float v) { return static_cast<std::int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767); });
    return fromSamples(std::move(samples), rate, name);
}

AudioClipPtr AudioClip::load(const std::string& file) {
    static AssetCache<std::string, AudioClipPtr> cache;
    const std::string path = assetPath(file).string();
    if (const auto* cached = cache.find(path)) return *cached;
    AudioClipPtr clip;
    if (path.ends_with(".json")) {
        std::ifstream in(path);
        if (!in) throw std::runtime_error("cannot read sound '" + path + "'");
        const Json j = parseContentJson(in, file);
        if (!j.is_object() || !j.contains("synth")) throw ContentError(file + ": expected {\"synth\": ...}");
        // The synthesiser's errors do not know the file, so its name is added here.
        try {
            clip = synthesise(j["synth"], file);
        } catch (const std::exception& e) {
            throw ContentError(file + ": synth: " + e.what());
        }
    } else if (path.ends_with(".ogg")) {
        clip = loadOgg(path, file);
    } else {
        SDL_AudioSpec wav;
        Uint8* buffer = nullptr;
        Uint32 bytes = 0;
        if (SDL_LoadWAV(path.c_str(), &wav, &buffer, &bytes) == nullptr)
            throw std::runtime_error("cannot read sound '" + path + "': " + SDL_GetError());
        SDL_AudioCVT cvt;
        SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS, 1, wav.freq);
        // SDL converts in place, so the buffer needs room for the largest intermediate size, len
        // times len_mult, and not just for the input.
        std::vector<Uint8> data(static_cast<std::size_t>(bytes) *
                                static_cast<std::size_t>(std::max(1, cvt.len_mult)));
        std::copy(buffer, buffer + bytes, data.begin());
        SDL_FreeWAV(buffer);
        cvt.buf = data.data();
        cvt.len = static_cast<int>(bytes);
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
            throw std::runtime_error(std::string("cannot convert sound: ") + SDL_GetError());
        // len_cvt is set only by a conversion. 8000 bytes of 16-bit stereo come out as 4000 bytes,
        // or 2000 mono samples; data already in the right form keeps its length.
        const std::size_t outBytes = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : bytes;
        std::vector<std::int16_t> samples(outBytes / 2);
        std::memcpy(samples.data(), data.data(), samples.size() * 2);
        clip = fromSamples(std::move(samples), wav.freq, file);
    }
    // Reached only with a finished clip; a failed load throws before this and is tried again on
    // the next call.
    return cache.put(path, clip);
}

AudioClipPtr FieldCodec<AudioClipPtr>::read(const Json& j, const LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    // There is no file name for an inline clip, so the place in the content being read serves as
    // its name.
    if (j.is_object() && j.contains("synth"))
        return ctx.failOnError([&] { return AudioClip::synthesise(j["synth"], ctx.where()); });
    const std::string file = FieldCodec<std::string>::read(j, ctx);
    try {
        return AudioClip::load(file);
    } catch (const std::exception& e) {
        ctx.fail(e.what());
    }
}

}  // namespace crease
