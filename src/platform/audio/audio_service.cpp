/*
 * Turns the playback state of audio sources into OpenAL voices and keeps the two in step. A source
 * gets a lasting voice at its first play(), one-shots share a pool of voices, and clips are
 * uploaded once and cached by id. advance() pushes volumes to the voices, renders the loopback
 * mix, then reads back positions and ends. Without a context, the calls that start or stop sound
 * return early and advance() moves positions by the clock, so playback is seen to end either way.
 */
#include "platform/audio/audio_service.hpp"

#include <AL/alext.h>

#include <cmath>
#include <cstdlib>

#include "platform/base/log.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/objects/live_list.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

namespace {
constexpr std::size_t kMaxOneShots = 32;
}  // namespace

std::unique_ptr<AudioService> AudioService::open(Output output, const AudioMixer& mixer) {
    // A run that renders its own mix (headless, tests) needs no sound system: the library's first
    // call would otherwise start every backend it knows, and a sound server that does not answer
    // (a stale JACK lock) then holds the run for good. A player's own choice of drivers stands.
    if (output != Output::Device) setenv("ALSOFT_DRIVERS", "null", 0);
    std::unique_ptr<AudioService> a(new AudioService());
    a->mixer_ = mixer;
    if (output == Output::Device) {
        a->device_ = alcOpenDevice(nullptr);
        if (a->device_) a->context_ = alcCreateContext(a->device_, nullptr);
    } else if (output == Output::Loopback && alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        a->render_ =
            reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (openLoopback && a->render_) a->device_ = openLoopback(nullptr);
        const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                                ALC_MONO_SOFT,
                                ALC_FORMAT_TYPE_SOFT,
                                ALC_FLOAT_SOFT,
                                ALC_FREQUENCY,
                                kRate,
                                0};
        if (a->device_) a->context_ = alcCreateContext(a->device_, attrs);
    }
    // A failure at any step above leaves context_ null, so one branch undoes whatever was opened.
    if (output != Output::Silent &&
        (a->context_ == nullptr || alcMakeContextCurrent(a->context_) == ALC_FALSE)) {
        if (a->context_) alcDestroyContext(a->context_);
        if (a->device_) alcCloseDevice(a->device_);
        a->context_ = nullptr;
        a->device_ = nullptr;
        Log::line("no audio device: the game runs silent");
        output = Output::Silent;
    }
    a->output_ = output;
    // Loudness comes from gains alone, with no falloff by distance.
    if (a->context_) alDistanceModel(AL_NONE);
    a->scratch_.resize(kRate / 10);
    return a;
}

AudioService::~AudioService() {
    if (context_) {
        // Voices go before buffers, since OpenAL refuses to delete a buffer still attached to a
        // source. Zeroing alSource_ keeps a source that outlives the service from freeing its
        // voice again.
        for (AudioSource* s : LiveList<AudioSource>::items())
            if (s->alSource_) {
                alDeleteSources(1, &s->alSource_);
                s->alSource_ = 0;
            }
        for (OneShot& o : oneShots_) alDeleteSources(1, &o.source);
        for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }
}

ALuint AudioService::buffer(const AudioClip& clip) {
    if (auto it = buffers_.find(clip.id()); it != buffers_.end()) return it->second;
    ALuint b = 0;
    // Clears an older error so that the check below sees this upload only. A failed upload is not
    // cached, and the 0 returned means no buffer, so the voice plays nothing.
    alGetError();
    alGenBuffers(1, &b);
    alBufferData(b, AL_FORMAT_MONO16, clip.samples().data(), static_cast<ALsizei>(clip.samples().size() * 2),
                 clip.sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        return 0;
    }
    buffers_.emplace(clip.id(), b);
    return b;
}

float AudioService::gainOf(const AudioSource& s) const {
    return s.mute ? 0.0f : std::max(0.0f, s.volume) * mixer_.gain(s.outputAudioMixerGroup.name);
}

void AudioService::setHushed(bool hushed) {
    if (!context_) return;
    // The listener's gain scales the whole mix, so the per-voice gains that advance() writes need
    // no change.
    alListenerf(AL_GAIN, hushed ? 0.0f : 1.0f);
    if (!hushed)
        for (const OneShot& o : oneShots_) alSourceStop(o.source);
}

void AudioService::play(AudioSource& s) {
    if (!context_ || !s.clip) return;
    if (s.alSource_ == 0) {
        alGetError();
        alGenSources(1, &s.alSource_);
        if (alGetError() != AL_NO_ERROR) s.alSource_ = 0;
        if (s.alSource_ == 0) return;  // out of voices: this source follows the clock only
        alSourcei(s.alSource_, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    // OpenAL rejects a new buffer on a playing source, so it is stopped first.
    alSourceStop(s.alSource_);
    alSourcei(s.alSource_, AL_BUFFER, static_cast<ALint>(buffer(*s.clip)));
    alSourcef(s.alSource_, AL_GAIN, gainOf(s));
    alSourcef(s.alSource_, AL_PITCH, std::clamp(s.pitch, 0.01f, 8.0f));
    alSourcei(s.alSource_, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    alSourcePlay(s.alSource_);
}

void AudioService::playOneShot(AudioSource& s, const AudioClipPtr& clip, float volumeScale) {
    if (!context_) return;
    OneShot* slot = nullptr;
    // The first voice that is not playing is reused; the pool grows only when all are busy, up to
    // kMaxOneShots.
    for (OneShot& o : oneShots_) {
        ALint state = 0;
        alGetSourcei(o.source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            slot = &o;
            break;
        }
    }
    if (slot == nullptr && oneShots_.size() < kMaxOneShots) {
        OneShot o;
        alGetError();
        alGenSources(1, &o.source);
        if (alGetError() == AL_NO_ERROR) {
            alSourcei(o.source, AL_SOURCE_RELATIVE, AL_TRUE);
            oneShots_.push_back(o);
            // Taken after push_back, which may move the elements.
            slot = &oneShots_.back();
        }
    }
    if (slot == nullptr) return;  // every voice busy: the sound is dropped
    // The owner lets stop() find this voice and advance() follow the owner's volume and mute while
    // it sounds.
    slot->owner = Ref<AudioSource>(s);
    slot->volumeScale = volumeScale;
    alSourceStop(slot->source);
    alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer(*clip)));
    alSourcef(slot->source, AL_GAIN, gainOf(s) * std::max(0.0f, volumeScale));
    alSourcef(slot->source, AL_PITCH, std::clamp(s.pitch, 0.01f, 8.0f));
    alSourcei(slot->source, AL_LOOPING, AL_FALSE);
    alSourcePlay(slot->source);
}

void AudioService::stop(AudioSource& s) {
    if (!context_) return;
    if (s.alSource_) alSourceStop(s.alSource_);
    for (OneShot& o : oneShots_)
        if (o.owner.refersTo(&s)) alSourceStop(o.source);
}

void AudioService::release(AudioSource& s) {
    // Comes first because stop() matches one-shots by owner. Their voices stay in the pool for
    // reuse; only the source's own voice is deleted.
    stop(s);
    for (OneShot& o : oneShots_)
        if (o.owner.refersTo(&s)) o.owner.reset();
    if (context_ && s.alSource_) alDeleteSources(1, &s.alSource_);
    s.alSource_ = 0;
}

// Unscaled time keeps sound on real time when the game clock is slowed.
void AudioService::frameEnd(Runtime& runtime) { advance(runtime.clock().unscaledDeltaTime()); }

void AudioService::advance(float dt) {
    // One output at a time: a service replaced by a newer one stands still.
    if (Runtime::find<AudioService>() != this) return;
    auto& sources = LiveList<AudioSource>::items();
    if (context_) {
        // Written before rendering, so the samples of this frame already carry its volume, pitch
        // and looping.
        for (AudioSource* s : sources)
            if (s->alSource_) {
                alSourcef(s->alSource_, AL_GAIN, gainOf(*s));
                alSourcef(s->alSource_, AL_PITCH, std::clamp(s->pitch, 0.01f, 8.0f));
                alSourcei(s->alSource_, AL_LOOPING, s->loop ? AL_TRUE : AL_FALSE);
            }
        for (OneShot& o : oneShots_)
            if (const AudioSource* owner = o.owner.tryGet())
                alSourcef(o.source, AL_GAIN, gainOf(*owner) * o.volumeScale);
    }
    if (output_ == Output::Loopback) {
        // The fraction of a sample is carried over so that the mix does not drift from the clock:
        // 0.01667 s gives 800.16 samples, of which 800 are rendered and 0.16 waits for the next
        // frame.
        pendingSamples_ += static_cast<double>(dt) * kRate;
        auto n = static_cast<std::size_t>(pendingSamples_);
        pendingSamples_ -= static_cast<double>(n);
        while (n > 0) {
            // scratch_ holds 4800 samples, so a frame of 0.25 s takes three calls: 4800, 4800 and
            // 2400.
            const std::size_t chunk = std::min(n, scratch_.size());
            render_(device_, scratch_.data(), static_cast<ALCsizei>(chunk));
            if (capture_)
                captured_.insert(captured_.end(), scratch_.begin(),
                                 scratch_.begin() + static_cast<long>(chunk));
            n -= chunk;
        }
    }
    for (AudioSource* s : sources) {
        if (!s->playing_) continue;
        if (s->alSource_ && context_) {
            ALint state = 0;
            alGetSourcei(s->alSource_, AL_SOURCE_STATE, &state);
            ALfloat offset = 0;
            alGetSourcef(s->alSource_, AL_SEC_OFFSET, &offset);
            // With a voice, position and end come from OpenAL and not from dt, so they match what
            // was really played.
            s->position_ = offset;
            if (state != AL_PLAYING) s->playing_ = false;
            continue;
        }
        // No voice: follow the clip on the clock.
        const float length = s->clip ? s->clip->length() : 0;
        s->position_ += dt * std::max(0.0f, s->pitch);
        // A loop of 2 s at 1.9 s with dt 0.25 and pitch 1 reaches 2.15 and wraps to 0.15. A
        // missing or empty clip has length 0 and ends here at once, which also keeps fmod from a
        // zero divisor.
        if (s->position_ >= length) {
            if (s->loop && length > 0)
                s->position_ = std::fmod(s->position_, length);
            else
                s->playing_ = false;
        }
    }
}

}  // namespace crease
