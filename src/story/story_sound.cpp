/*
 * Plays voice clips in order on the audio source of its own object, one for each call. The
 * language is looked at once, in start, where its list replaces the default one, so a later change
 * of language leaves the clips as they are.
 */
#include "story/story_sound.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "state/game_state.hpp"

namespace crease {

void StorySound::describe(TypeBuilder<StorySound>& t) {
    t.field("SoundClips", &StorySound::SoundClips)
        .field("SoundClipsENG", &StorySound::SoundClipsENG)
        .field("SoundClipsESP", &StorySound::SoundClipsESP)
        .operation("StopVoice", &StorySound::StopVoice);
}

void StorySound::start() {
    source = &gameObject().requireComponent<AudioSource>();
    counter = 0;
    const std::string& language = LanguageSelectorState::Language;
    if (language == "en" && !SoundClipsENG.empty()) SoundClips = SoundClipsENG;
    if (language == "es" && !SoundClipsESP.empty()) SoundClips = SoundClipsESP;
}

void StorySound::PlayNextSound() {
    if (counter < 0 || static_cast<std::size_t>(counter) >= SoundClips.size()) return;
    source->PlayOneShot(SoundClips[static_cast<std::size_t>(counter)]);
    // Moves on only when a clip was played, so with 3 clips it stops at 3.
    ++counter;
}

void StorySound::StopVoice() { source->Stop(); }

CREASE_COMPONENT(StorySound, "StorySound");

}  // namespace crease
