#pragma once

#include "platform/audio/audio_mixer_group.hpp"
#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {

// Applies the two sound switches to the mixer and toggles them for the settings screen.
class SoundManager : public Component, public SoundManagerState {
public:
    static constexpr float kSfxOn = 0.0f;
    static constexpr float kBgmOn = -4.2f;  // music sits a little under the effects
    static constexpr float kOff = -80.0f;

    AudioMixerGroup BgmMixer;
    AudioMixerGroup SfxMixer;

    static void describe(TypeBuilder<SoundManager>& t);
    void start() override;

    void EnablesMixers();
    void ChangeValueSFX();
    void ChangeValueBGM();
};

}  // namespace crease
