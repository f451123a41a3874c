/*
 * Advances the listed animators once a frame, each by game time or unscaled time according to its
 * updateMode. Disabled or dying animators and those outside a live scene are passed over.
 */
#include "platform/animation/animation_service.hpp"

#include "platform/animation/animator.hpp"
#include "platform/objects/live_list.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/objects/scene.hpp"

namespace crease {

void AnimationService::afterUpdate(Runtime& runtime) {
    auto& list = LiveList<Animator>::items();
    const float game = runtime.clock().deltaTime(), real = runtime.clock().unscaledDeltaTime();
    // Events may add animators (copies of templates); those start next frame.
    const std::size_t count = list.size();
    // The size is checked again on each turn because an event may also remove animators and
    // shorten the list.
    for (std::size_t i = 0; i < count && i < list.size(); ++i) {
        Animator* a = list[i];
        if (!a->isActiveAndEnabled() || a->pendingDestroy() || !a->gameObject().scene() ||
            !a->gameObject().scene()->live())
            continue;
        const float dt = a->updateMode == AnimatorUpdateMode::UnscaledTime ? real : game;
        Runtime::invoke(*a, "animation", [a, dt] { a->advance(dt); });
    }
}

}  // namespace crease
