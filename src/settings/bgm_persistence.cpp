#include "settings/bgm_persistence.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

void BGMPersistence::describe(TypeBuilder<BGMPersistence>&) {}

void BGMPersistence::start() {
    GameObject& self = gameObject();
    self.setParent(nullptr);
    const auto& clip = self.requireComponent<AudioSource>().clip;
    // A kept object that is gone no longer plays, so this one takes over.
    if (bgm == nullptr || bgm != clip || !current.alive()) {
        if (GameObject* kept = current.tryGet(); kept != nullptr && kept != &self) kept->destroy();
        current = self;
        bgm = clip;
        self.keepAcrossLoads();
    } else if (!current.refersTo(&self)) {
        self.destroy();
    }
}

CREASE_COMPONENT(BGMPersistence, "BGMPersistence");

}  // namespace crease
