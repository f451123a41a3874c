#include "settings/sound_manager.hpp"

#include "platform/process_state.hpp"

namespace crease {

bool SoundManager::SFX;
bool SoundManager::BGM;

namespace {

const bool initialState = ProcessState::add([] {
    SoundManager::SFX = true;
    SoundManager::BGM = true;
});

}  // namespace

}  // namespace crease
