/*
 * Turns the SFX and BGM flags inherited from SoundManagerState into volume parameters on two
 * mixers, at start and again after each toggle. The toggles flip one flag and then rewrite both
 * volumes.
 */
#include "settings/sound_manager.hpp"

#include "platform/audio/audio_mixer.hpp"
#include "platform/base/errors.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

namespace {

AudioMixer& mixerOf(const AudioMixerGroup& group, const char* field) {
    if (!group) throw MissingComponent(std::string("SoundManager has no ") + field);
    return group.audioMixer();
}

}  // namespace

void SoundManager::describe(TypeBuilder<SoundManager>& t) {
    t.field("BgmMixer", &SoundManager::BgmMixer)
        .field("SfxMixer", &SoundManager::SfxMixer)
        .operation("EnablesMixers", &SoundManager::EnablesMixers)
        .operation("ChangeValueSFX", &SoundManager::ChangeValueSFX)
        .operation("ChangeValueBGM", &SoundManager::ChangeValueBGM);
}

void SoundManager::start() { EnablesMixers(); }

void SoundManager::EnablesMixers() {
    // An unset SfxMixer throws here, before the music volume is written. In the two toggles the
    // flag has already been flipped by then.
    mixerOf(SfxMixer, "SfxMixer").setFloat("VolumeSFX", SFX ? kSfxOn : kOff);
    mixerOf(BgmMixer, "BgmMixer").setFloat("VolumeBGM", BGM ? kBgmOn : kOff);
}

void SoundManager::ChangeValueSFX() {
    SFX = !SFX;
    EnablesMixers();
}

void SoundManager::ChangeValueBGM() {
    BGM = !BGM;
    EnablesMixers();
}

CREASE_COMPONENT(SoundManager, "SoundManager");

}  // namespace crease
