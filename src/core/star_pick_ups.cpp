#include "core/star_pick_ups.hpp"

#include "core/star_system.hpp"
#include "platform/physics/collider.hpp"
#include "platform/presentation/audio_source.hpp"
#include "platform/registry.hpp"
#include "platform/runtime.hpp"

namespace crease {

void StarPickUps::describe(TypeBuilder<StarPickUps>& t) { t.field("sfx", &StarPickUps::sfx); }

void StarPickUps::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player") || gameObject().pendingDestroy()) return;
    ++StarSystem::starPicked;
    GameObject& sound = runtime().instantiate(sfx, &gameObject());
    sound.requireComponent<AudioSource>().pitch = 1 + 0.2f * static_cast<float>(StarSystem::starPicked);
    sound.setParent(nullptr, true);
    gameObject().destroy();
}

CREASE_COMPONENT(StarPickUps, "StarPickUps");

}  // namespace crease
