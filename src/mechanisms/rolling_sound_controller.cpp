#include "mechanisms/rolling_sound_controller.hpp"

#include <cmath>

#include "platform/physics/rigidbody2d.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/base/random.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

void RollingSoundController::describe(TypeBuilder<RollingSoundController>& t) {
    t.field("Timer", &RollingSoundController::Timer).field("GroundParticles", &RollingSoundController::GroundParticles);
}

void RollingSoundController::start() {
    sfx = gameObject().requireComponent<AudioSource>();
    rigid = gameObject().requireComponent<Rigidbody2D>();
}

void RollingSoundController::update() {
    GroundParticles->setEmissionEnabled(rollingSpeed > 0.5f && isColliding > 0);
    if (isColliding <= 0) {
        elapsedTime = 0;
        return;
    }
    rollingSpeed = std::abs(rigid->angularVelocity()) / 1080.0f;
    elapsedTime += runtime().clock().deltaTime() * rollingSpeed;
    if (elapsedTime < Timer) return;
    const float s = rollingSpeed;
    AudioSource& source = *sfx;
    if (s > 0 && s < 0.3f) {
        source.pitch = Random::range(0.5f, 0.6f);
        source.volume = 0.5f;
    } else if (s > 0.3f && s < 0.5f) {
        source.pitch = Random::range(0.7f, 0.8f);
        source.volume = 0.5f;
    } else {
        source.pitch = Random::range(0.8f, 1.0f);
        source.volume = 1;
    }
    elapsedTime = 0;
    source.Play();
}

void RollingSoundController::onCollisionEnter(const Collision&) {
    elapsedTime = 0;
    AudioSource& source = *sfx;
    source.pitch = 1;
    source.volume = 1;
    source.Play();
    ++isColliding;
}

void RollingSoundController::onCollisionExit(const Collision&) { --isColliding; }

CREASE_COMPONENT(RollingSoundController, "RollingSoundController");

}  // namespace crease
