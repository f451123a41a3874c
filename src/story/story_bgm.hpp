#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/objects/ref.hpp"
#include "story/story_music.hpp"

namespace crease {

class AudioSource;

// The story scene's music tracks, started one after another by the script, and their fade-out.
class StoryBGM : public StoryMusic {
public:
    static void describe(TypeBuilder<StoryBGM>& t);
    void start() override;

    // Ends a fade-out and plays the next track at full volume; after the last track the one
    // playing goes on.
    void PlayNextBgm() override;
    // Lowers the volume by the same share every physics step until it is nearly silent.
    void FadeMusic() override;

    std::vector<AudioClipPtr> bgm;
    Ref<AudioSource> music;
    // The track playing; none before the first.
    std::int32_t counter = -1;
    float speedFade = 1;

private:
    Sequence fadeOut();
};

}  // namespace crease
