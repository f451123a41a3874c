#include "settings/bgm_persistence.hpp"

#include "platform/process_state.hpp"

namespace crease {

std::shared_ptr<const AudioClip> BGMPersistence::bgm;
Ref<GameObject> BGMPersistence::current;

namespace {

const bool initialState = ProcessState::add([] {
    BGMPersistence::bgm = {};
    BGMPersistence::current = {};
});

}  // namespace

}  // namespace crease
