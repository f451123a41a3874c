#include "core/spike.hpp"

#include "core/goal_script.hpp"
#include "core/slime_player_behaviour.hpp"
#include "platform/time/clock.hpp"
#include "platform/physics/collider.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/transform.hpp"

namespace crease {

void Spike::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player") || GoalScript::cleared) return;
    auto& slime = other.gameObject().requireComponent<SlimePlayerBehaviour>();
    const Vec3 p = transform().position();
    const Vec2 hit = other.closestPoint({p.x, p.y});
    slime.DeadState({hit.x, hit.y, 0});
    // The scale, not the holds: a death during a fold or under the pause waits for them to end.
    Clock::setTimeScale(1);
}

CREASE_COMPONENT(Spike, "Spike");

}  // namespace crease
