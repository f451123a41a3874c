#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class AudioSource;

// The story scene's voice clips, one per text of the script, played in order.
class StorySound : public Component {
public:
    static void describe(TypeBuilder<StorySound>& t);
    void start() override;

    // Plays the next clip once; after the last one, nothing.
    void PlayNextSound();
    void StopVoice();

    std::vector<AudioClipPtr> SoundClips;
    Ref<AudioSource> source;
    std::int32_t counter = 0;
};

}  // namespace crease
