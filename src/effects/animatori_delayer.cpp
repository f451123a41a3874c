#include "effects/animatori_delayer.hpp"

#include "platform/animation/animator.hpp"
#include "platform/base/random.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "state/game_state.hpp"

namespace crease {

void AnimatoriDelayer::start() {
    anim = Ref<Animator>(gameObject().requireComponent<Animator>());
    anim->setEnabled(false);
    startSequence("startLater", startLater(Random::range(0.0f, randomMax)));
}

Sequence AnimatoriDelayer::startLater(float seconds) {
    co_await waitSeconds(seconds);
    // Decoration that only sways for show stays still for a player who asked for less motion.
    if (!DesktopSettingsState::reduceMotion) anim->setEnabled(true);
}

CREASE_COMPONENT(AnimatoriDelayer, "AnimatoriDelayer");

}  // namespace crease
