#pragma once

#include <cstdint>

#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class AudioSource;
class ParticleSystem;
class Rigidbody2D;

// The sound of a rolling body: a knock on every new contact, a rolling sound repeated faster,
// higher and louder the faster it spins, and dust while it spins fast on the ground.
class RollingSoundController : public Component {
public:
    Ref<AudioSource> sfx;
    Ref<Rigidbody2D> rigid;
    // Rolling progress between two repetitions of the sound.
    float Timer = 1;
    float elapsedTime = 0;
    // |angular velocity| / 1080 degrees per second: 1 is three turns a second.
    float rollingSpeed = 0;
    std::int32_t isColliding = 0;
    Ref<ParticleSystem> GroundParticles;

    static void describe(TypeBuilder<RollingSoundController>& t);
    void start() override;
    void update() override;
    void onCollisionEnter(const Collision& collision) override;
    void onCollisionExit(const Collision& collision) override;
};

}  // namespace crease
