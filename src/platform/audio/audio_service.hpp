#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/objects/engine_service.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_mixer.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class AudioSource;

// Sound through OpenAL Soft. On a device, the player hears it; on the loopback device the mix
// is rendered into memory, one frame's worth at the end of each frame (headless runs, tests);
// silent, sources only follow their clips' lengths on the clock.
class AudioService : public EngineService {
public:
    enum class Output { Device, Loopback, Silent };

    // Falls back to silence, with one log line, when the output cannot be opened.
    static std::unique_ptr<AudioService> open(Output output, const AudioMixer& mixer = AudioMixer());
    ~AudioService() override;

    Output output() const { return output_; }
    AudioMixer& mixer() { return mixer_; }
    int sampleRate() const { return kRate; }

    void frameEnd(Runtime& runtime) override;

    // What the loopback device rendered while capturing (mono, -1..1).
    void setCapture(bool capture) { capture_ = capture; }
    const std::vector<float>& captured() const { return captured_; }
    void clearCapture() { captured_.clear(); }

    // Nothing is heard while on; sounds started meanwhile are cut when it ends (a stage
    // played again unseen to undo a fold should not sound all at once).
    void setHushed(bool hushed);

    // For audio sources.
    void play(AudioSource& source);
    void playOneShot(AudioSource& source, const AudioClipPtr& clip, float volumeScale);
    void stop(AudioSource& source);
    void release(AudioSource& source);

private:
    static constexpr int kRate = 48000;
    struct OneShot {
        ALuint source = 0;
        Ref<AudioSource> owner;  // a voice can outlive the source that played it
        float volumeScale = 1;
    };
    AudioService() = default;
    ALuint buffer(const AudioClip& clip);
    float gainOf(const AudioSource& s) const;
    void advance(float realDeltaTime);

    Output output_ = Output::Silent;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    void (*render_)(ALCdevice*, ALCvoid*, ALCsizei) = nullptr;
    AudioMixer mixer_;
    std::unordered_map<std::uint64_t, ALuint> buffers_;
    std::vector<OneShot> oneShots_;
    std::vector<float> scratch_;
    std::vector<float> captured_;
    bool capture_ = false;
    double pendingSamples_ = 0;
};

}  // namespace crease
