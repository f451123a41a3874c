#include "mechanisms/rolling_sound_controller.hpp"

#include <cmath>

#include "platform/physics/rigidbody2d.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/base/random.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

namespace {

// Three turns a second counts as full rolling speed (1).
constexpr float kFullSpeedDegreesPerSecond = 1080.0f;
// Slower than this the slime raises no dust.
constexpr float kDustSpeed = 0.5f;

// A slow roll sounds low and soft, a fast one high and loud; the pitch varies within the band
// so that the repeats do not sound like one sample looping.
struct RollBand {
    float lowPitch, highPitch, volume;
};
constexpr float kSlowBelow = 0.3f;
constexpr float kMediumBelow = 0.5f;
constexpr RollBand kSlow{0.5f, 0.6f, 0.5f};
constexpr RollBand kMedium{0.7f, 0.8f, 0.5f};
constexpr RollBand kFast{0.8f, 1.0f, 1.0f};

// A speed exactly on the slow band's upper edge plays as fast, as it always has.
const RollBand& bandOf(float speed) {
    if (speed > 0 && speed < kSlowBelow) return kSlow;
    if (speed > kSlowBelow && speed < kMediumBelow) return kMedium;
    return kFast;
}

}  // namespace

void RollingSoundController::describe(TypeBuilder<RollingSoundController>& t) {
    t.field("Timer", &RollingSoundController::Timer)
        .field("GroundParticles", &RollingSoundController::GroundParticles);
}

void RollingSoundController::start() {
    sfx = gameObject().requireComponent<AudioSource>();
    rigid = gameObject().requireComponent<Rigidbody2D>();
}

void RollingSoundController::update() {
    GroundParticles->setEmissionEnabled(rollingSpeed > kDustSpeed && isColliding > 0);
    if (isColliding <= 0) {
        elapsedTime = 0;
        return;
    }
    rollingSpeed = std::abs(rigid->angularVelocity()) / kFullSpeedDegreesPerSecond;
    elapsedTime += runtime().clock().deltaTime() * rollingSpeed;
    if (elapsedTime < Timer) return;
    const RollBand& band = bandOf(rollingSpeed);
    AudioSource& source = *sfx;
    source.pitch = Random::range(band.lowPitch, band.highPitch);
    source.volume = band.volume;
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
