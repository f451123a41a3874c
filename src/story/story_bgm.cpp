/*
 * Steps through a list of music tracks on the audio source of its own object and fades the playing
 * one out over physics steps. Starting a track first ends the sequences running here, so a
 * leftover fade cannot pull down the new track's volume.
 */
#include "story/story_bgm.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_source.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

void StoryBGM::describe(TypeBuilder<StoryBGM>& t) {
    t.field("bgm", &StoryBGM::bgm).field("speedFade", &StoryBGM::speedFade);
}

void StoryBGM::start() { music = &gameObject().requireComponent<AudioSource>(); }

void StoryBGM::PlayNextBgm() {
    stopAllSequences();
    // Raised before the range check, so the first call goes from -1 to track 0.
    ++counter;
    AudioSource& m = music.get();
    m.volume = 1;
    if (counter < 0 || static_cast<std::size_t>(counter) >= bgm.size()) return;
    m.clip = bgm[static_cast<std::size_t>(counter)];
    m.Play();
}

void StoryBGM::FadeMusic() { startSequence("fadeOut", fadeOut()); }

Sequence StoryBGM::fadeOut() {
    constexpr float kSilentVolume = 0.05f;
    // The first pass comes in the frame that asked for the fade; the others after physics steps.
    float t = runtime().clock().deltaTime();
    // Each pass takes away a share of what is left, which alone would not reach 0, hence the
    // threshold.
    while (music->volume > kSilentVolume) {
        music->volume = std::lerp(music->volume, 0.0f, std::clamp(t * speedFade, 0.0f, 1.0f));
        co_await waitPhysicsStep();
        t = runtime().clock().fixedDeltaTime();
    }
    music->volume = 0;
}

CREASE_COMPONENT(StoryBGM, "StoryBGM");

}  // namespace crease
