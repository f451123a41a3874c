#include "core/star_pick_ups.hpp"

#include "core/goal_script.hpp"
#include "core/star_system.hpp"
#include "platform/physics/collider.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

void StarPickUps::describe(TypeBuilder<StarPickUps>& t) { t.field("sfx", &StarPickUps::sfx); }

void StarPickUps::onTriggerEnter(Collider& other) {
    // Once the stage is cleared its stars are recorded: a star reached afterwards stays where it is,
    // so the result screen, the saved best and the analytics event all count the same stars.
    if (!other.gameObject().compareTag("Player") || gameObject().pendingDestroy() || GoalScript::cleared)
        return;
    ++StarSystem::starPicked;
    GameObject& sound = runtime().instantiate(sfx, &gameObject());
    // Each star of the stage chimes higher than the one before, so the third sounds like a finish.
    constexpr float kPitchStepPerStar = 0.2f;
    sound.requireComponent<AudioSource>().pitch =
        1 + kPitchStepPerStar * static_cast<float>(StarSystem::starPicked);
    sound.setParent(nullptr, true);
    gameObject().destroy();
}

CREASE_COMPONENT(StarPickUps, "StarPickUps");

}  // namespace crease
