#pragma once

#include <cstdint>

#include "platform/objects/component.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_mixer_group.hpp"

namespace crease {

// Plays clips through a mixer group: one clip with Play (looping if `loop`), and any number of
// one-shots over it. Sound runs on real time. Without an audio device, playback is followed
// by the clock alone, so isPlaying() still tells when a clip has ended.
class AudioSource : public Component {
public:
    static void describe(TypeBuilder<AudioSource>& t);
    ~AudioSource() override;
    void awake() override;
    void start() override;
    void onDestroy() override;

    void Play();
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1);
    // Stops the clip and the one-shots.
    void Stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    float time() const { return position_; }

    AudioClipPtr clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    AudioMixerGroup outputAudioMixerGroup;

private:
    friend class AudioService;
    std::uint32_t alSource_ = 0;
    bool playing_ = false;
    float position_ = 0;
};

}  // namespace crease
