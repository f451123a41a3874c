#include "effects/random_rotation_per_seconds.hpp"

#include "platform/base/random.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/transform.hpp"
#include "state/game_state.hpp"

namespace crease {

void RandomRotationPerSeconds::describe(TypeBuilder<RandomRotationPerSeconds>& t) {
    t.field("Min", &RandomRotationPerSeconds::Min).field("Max", &RandomRotationPerSeconds::Max);
}

void RandomRotationPerSeconds::start() { startSequence("jitter", jitter()); }

Sequence RandomRotationPerSeconds::jitter() {
    for (;;) {
        // Read each time round: the delay is the game's, and may change while a stage runs.
        co_await waitSeconds(delay);
        if (!DesktopSettingsState::reduceMotion) transform().setRotation(Random::range(Min, Max));
    }
}

CREASE_COMPONENT(RandomRotationPerSeconds, "RandomRotationPerSeconds");

}  // namespace crease
