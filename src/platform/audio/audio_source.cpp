/*
 * Holds the playback state of one source and passes requests on to the audio service, if there is
 * one. Play() and Stop() set playing_ and position_ themselves; after that the service updates
 * both for the sources that awake() put in the live list.
 */
#include "platform/audio/audio_source.hpp"

#include "platform/audio/audio_service.hpp"
#include "platform/objects/live_list.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

CREASE_COMPONENT(AudioSource, "AudioSource");

void AudioSource::describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("output", &AudioSource::outputAudioMixerGroup)
        .operation("Play", &AudioSource::Play)
        .operation("Stop", &AudioSource::Stop);
}

AudioSource::~AudioSource() {
    LiveList<AudioSource>::remove(this);
    // Frees the voice, which Stop() in onDestroy() only silences.
    if (AudioService* a = Runtime::find<AudioService>()) a->release(*this);
}

void AudioSource::awake() { LiveList<AudioSource>::add(this); }

void AudioSource::start() {
    if (playOnAwake && clip) Play();
}

void AudioSource::onDestroy() {
    Stop();
    LiveList<AudioSource>::remove(this);
}

void AudioSource::Play() {
    position_ = 0;
    // Set without waiting for the service's answer: a source that gets no voice still counts as
    // playing and is followed by the clock.
    playing_ = clip != nullptr;
    if (AudioService* a = Runtime::find<AudioService>()) a->play(*this);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!oneShot) return;
    if (AudioService* a = Runtime::find<AudioService>()) a->playOneShot(*this, oneShot, volumeScale);
}

void AudioSource::Stop() {
    playing_ = false;
    position_ = 0;
    if (AudioService* a = Runtime::find<AudioService>()) a->stop(*this);
}

}  // namespace crease
