#include "core/slime_player_behaviour.hpp"

#include "core/black_fade.hpp"
#include "core/camera_shake.hpp"
#include "core/folding_script.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/animation/animator.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/transform.hpp"
#include "state/game_state.hpp"

namespace crease {

void SlimePlayerBehaviour::describe(TypeBuilder<SlimePlayerBehaviour>& t) {
    t.field("Face", &SlimePlayerBehaviour::Face)
        .field("Slime", &SlimePlayerBehaviour::Slime)
        .field("spriteFace", &SlimePlayerBehaviour::spriteFace)
        .field("deadFace", &SlimePlayerBehaviour::deadFace)
        .field("Hit", &SlimePlayerBehaviour::Hit);
}

void SlimePlayerBehaviour::DeadState(Vec3 hitPosition) {
    // A death shakes hard, but short of full trauma so the stage stays readable.
    constexpr float kDeathShake = 0.7f;
    CameraShake::cam->ShakeCamera(kDeathShake);
    FoldingScript::CanUpdate = false;
    Face->setEnabled(false);
    Slime->setEnabled(false);
    spriteFace->sprite = deadFace;
    auto& body = gameObject().requireComponent<Rigidbody2D>();
    body.setVelocity({0, 0});
    body.setAngularVelocity(0);
    body.setKinematic(true);
    startSequence("deathSequence", deathSequence());
    Hit->transform().setPosition(hitPosition);
    Hit->setActive(true);
}

Sequence SlimePlayerBehaviour::deathSequence() {
    // Long enough to see the dead face and the hit before the fade takes the stage away.
    constexpr float kDeadFaceSeconds = 0.2f;
    co_await waitSeconds(kDeadFaceSeconds);
    ShowAdsState::ShowAdCounterResetStatic();
    BlackFade::BlockFade();
}

CREASE_COMPONENT(SlimePlayerBehaviour, "SlimePlayerBehaviour");

}  // namespace crease
