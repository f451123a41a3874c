#include "core/slime_player_behaviour.hpp"

#include "core/black_fade.hpp"
#include "core/camera_shake.hpp"
#include "core/folding_script.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/animation/animator.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/transform.hpp"

namespace crease {

void SlimePlayerBehaviour::describe(TypeBuilder<SlimePlayerBehaviour>& t) {
    t.field("Face", &SlimePlayerBehaviour::Face)
        .field("Slime", &SlimePlayerBehaviour::Slime)
        .field("spriteFace", &SlimePlayerBehaviour::spriteFace)
        .field("deadFace", &SlimePlayerBehaviour::deadFace)
        .field("Hit", &SlimePlayerBehaviour::Hit);
}

void SlimePlayerBehaviour::DeadState(Vec3 hitPosition) {
    CameraShake::cam->ShakeCamera(0.7f);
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
    co_await waitSeconds(0.2f);
    BlackFade::BlockFade();
}

CREASE_COMPONENT(SlimePlayerBehaviour, "SlimePlayerBehaviour");

}  // namespace crease
