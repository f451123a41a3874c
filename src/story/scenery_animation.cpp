/*
 * Forwards a scenario number to the animator's integer parameter; the spelling "Scenary" is the
 * name the animator is asked for, so it must stay.
 */
#include "story/scenery_animation.hpp"

#include "platform/animation/animator.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

void SceneryAnimation::describe(TypeBuilder<SceneryAnimation>& t) {
    t.field("anim", &SceneryAnimation::anim).operation("SetScenario", &SceneryAnimation::SetScenario);
}

void SceneryAnimation::SetScenario(std::int32_t n) { anim->SetInteger("Scenary", n); }

CREASE_COMPONENT(SceneryAnimation, "SceneryAnimation");

}  // namespace crease
