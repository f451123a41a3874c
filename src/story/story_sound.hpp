#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class AudioSource;

// The story scene's voice clips, one per text of the script, played in order. Like the script,
// the clips come in each language; the scene's own list stays for a language without its own.
class StorySound : public Component {
public:
    static void describe(TypeBuilder<StorySound>& t);
    void start() override;

    // Plays the next clip once; after the last one, nothing.
    void PlayNextSound();
    void StopVoice();

    std::vector<AudioClipPtr> SoundClips;
    std::vector<AudioClipPtr> SoundClipsENG;
    std::vector<AudioClipPtr> SoundClipsESP;
    Ref<AudioSource> source;
    std::int32_t counter = 0;
};

}  // namespace crease
