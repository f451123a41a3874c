#include "story/story_sound.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

void StorySound::describe(TypeBuilder<StorySound>& t) {
    t.field("SoundClips", &StorySound::SoundClips).operation("StopVoice", &StorySound::StopVoice);
}

void StorySound::start() {
    source = &gameObject().requireComponent<AudioSource>();
    counter = 0;
}

void StorySound::PlayNextSound() {
    if (counter < 0 || static_cast<std::size_t>(counter) >= SoundClips.size()) return;
    source->PlayOneShot(SoundClips[static_cast<std::size_t>(counter)]);
    ++counter;
}

void StorySound::StopVoice() { source->Stop(); }

CREASE_COMPONENT(StorySound, "StorySound");

}  // namespace crease
