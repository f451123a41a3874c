/*
 * When its scene starts, reads the shared SoundManagerState flag that `sfx` selects and puts the
 * matching sprite on the Image of its own object. Nothing here watches the flags, so a later
 * toggle shows up once one of the two Check operations is called again.
 */
#include "settings/sound_activator.hpp"

#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/ui/image.hpp"
#include "state/game_state.hpp"

namespace crease {

void SoundActivator::describe(TypeBuilder<SoundActivator>& t) {
    t.field("ON", &SoundActivator::ON)
        .field("OFF", &SoundActivator::OFF)
        .field("sfx", &SoundActivator::sfx)
        .operation("CheckAudioSFX", &SoundActivator::CheckAudioSFX)
        .operation("CheckAudioBGM", &SoundActivator::CheckAudioBGM);
}

void SoundActivator::start() {
    if (sfx)
        CheckAudioSFX();
    else
        CheckAudioBGM();
}

void SoundActivator::CheckAudioSFX() { show(SoundManagerState::SFX); }

void SoundActivator::CheckAudioBGM() { show(SoundManagerState::BGM); }

void SoundActivator::show(bool on) { gameObject().requireComponent<Image>().sprite = on ? ON : OFF; }

CREASE_COMPONENT(SoundActivator, "SoundActivator");

}  // namespace crease
