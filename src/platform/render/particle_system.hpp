#pragma once

#include <vector>

#include "platform/render/renderable.hpp"
#include "platform/render/sprite.hpp"

namespace crease {

// Simple CPU particles on game time: emitted at `emissionRate` per second (and `burst` at each
// Play) from a disc of `shapeRadius` around the object, flying outwards at `startSpeed`, pulled
// by gravity times `gravityModifier`, fading from `startColor` to `endColor` over their life.
// Particles live in world space; the pool is made once, at its full size.
class ParticleSystem : public Renderable {
public:
    static void describe(TypeBuilder<ParticleSystem>& t);
    void awake() override;
    void update() override;
    void draw(RenderDevice& device, const View& view) override;
    // With no particle in flight it draws nothing, which the cached layer can hold.
    bool cacheable() const override { return alive_ == 0; }
    void addPictureKey(PictureKey& key) const override {
        key.add(std::uint64_t{static_cast<std::uint32_t>(alive_)});
    }

    void Play();
    // Stops emitting; particles in flight live out their lives.
    void Stop();
    void Clear();
    bool isPlaying() const { return playing_; }
    bool emissionEnabled() const { return emission_; }
    void setEmissionEnabled(bool on) { emission_ = on; }
    int particleCount() const { return alive_; }

    bool playOnAwake = true;
    bool looping = true;
    float duration = 5;
    float startLifetime = 1;
    float startSpeed = 2;
    float startSize = 0.2f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float emissionRate = 10;
    std::int32_t burst = 0;
    float gravityModifier = 0;
    float shapeRadius = 0.1f;
    std::int32_t maxParticles = 100;
    SpritePtr sprite;

private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 1;
    };
    void emit(int count);

    std::vector<Particle> pool_;
    int alive_ = 0;
    bool playing_ = false;
    bool emission_ = true;
    float time_ = 0, pending_ = 0;
};

}  // namespace crease
