/*
 * Emits, moves and draws particles kept in one pool, where the first alive_ entries are in flight
 * and the rest are free. Play restarts the clock and fires the burst, update ages and moves what
 * is alive before it emits more, and draw reads the result without changing it. Emission and
 * motion are apart: Stop ends only the first, while Clear empties the pool and leaves the system
 * playing.
 */
#include "platform/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "platform/objects/game_object.hpp"
#include "platform/render/render_device.hpp"
#include "platform/base/random.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

CREASE_COMPONENT(ParticleSystem, "ParticleSystem");

void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("burst", &ParticleSystem::burst)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("shapeRadius", &ParticleSystem::shapeRadius)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("sprite", &ParticleSystem::sprite)
        .field("sortingOrder", &ParticleSystem::sortingOrder)
        .operation("Play", &ParticleSystem::Play)
        .operation("Stop", &ParticleSystem::Stop)
        .validate([](const ParticleSystem& p) {
            if (p.maxParticles < 0 || p.maxParticles > 100000)
                throw std::invalid_argument("maxParticles must be 0 to 100000");
            // Written as a negation so that NaN is refused too. Lives are a share of this value,
            // and draw divides by them.
            if (!(p.startLifetime > 0)) throw std::invalid_argument("startLifetime must be above 0");
        });
}

void ParticleSystem::awake() {
    Renderable::awake();
    pool_.resize(static_cast<std::size_t>(maxParticles));
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (pool_.size() != static_cast<std::size_t>(maxParticles))
        pool_.resize(static_cast<std::size_t>(maxParticles));
    playing_ = true;
    time_ = 0;
    pending_ = 0;
    emit(burst);
}

void ParticleSystem::Stop() { playing_ = false; }
void ParticleSystem::Clear() { alive_ = 0; }

void ParticleSystem::emit(int count) {
    const Vec2 origin = transform().position().xy();
    // A full pool drops the rest: a burst of 150 into an empty pool of 100 gives 100 particles.
    for (int i = 0; i < count && alive_ < static_cast<int>(pool_.size()); ++i) {
        Particle& p = pool_[static_cast<std::size_t>(alive_++)];
        const Vec2 dir = Random::insideUnitCircle().normalized();
        // The random point may be the centre itself, which has no direction; such a particle goes
        // straight up.
        const Vec2 d = dir.length() > 0 ? dir : Vec2{0, 1};
        // The distance is uniform along the radius, so particles start denser near the centre than
        // at the rim.
        p.position = origin + d * (shapeRadius * Random::range(0.0f, 1.0f));
        p.velocity = d * startSpeed;
        p.age = 0;
        // Lives vary from 80 to 100 percent of startLifetime, so that a burst does not vanish in
        // one frame.
        p.life = startLifetime * Random::range(0.8f, 1.0f);
    }
}

void ParticleSystem::update() {
    const float dt = runtime().clock().deltaTime();
    if (dt <= 0) return;
    const float g = -9.81f * gravityModifier;
    for (int i = 0; i < alive_;) {
        Particle& p = pool_[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.life) {
            // The last live particle fills the gap and i stays put, so the moved one is still aged
            // in this pass. Pool order, and with it drawing order, can therefore change.
            p = pool_[static_cast<std::size_t>(--alive_)];
            continue;
        }
        // Velocity changes before position, so this step already moves with the new speed.
        p.velocity.y += g * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // Tested after the loop above, so that particles in flight go on moving once emission has
    // stopped.
    if (!playing_) return;
    time_ += dt;
    if (time_ >= duration && !looping) {
        playing_ = false;
        return;
    }
    if (emission_) {
        // The fraction is carried over: at 10 per second and 60 frames per second, about 0.17 is
        // added each frame and a particle appears roughly every sixth.
        pending_ += emissionRate * dt;
        const int n = static_cast<int>(pending_);
        pending_ -= static_cast<float>(n);
        emit(n);
    }
}

void ParticleSystem::draw(RenderDevice& device, const View& view) {
    if (alive_ == 0) return;
    SDL_Texture* tex =
        sprite ? device.sprite(*sprite, Vec2{startSize, startSize} * view.pixelsPerUnit() * view.rasterScale)
               : device.softDot();
    const float half = startSize * view.pixelsPerUnit() / 2;
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = pool_[static_cast<std::size_t>(i)];
        // The share of life spent, 0 at birth and 1 at the end, blends the two colours channel by
        // channel.
        const float k = std::clamp(p.age / p.life, 0.0f, 1.0f);
        const Color c{
            startColor.r + (endColor.r - startColor.r) * k, startColor.g + (endColor.g - startColor.g) * k,
            startColor.b + (endColor.b - startColor.b) * k, startColor.a + (endColor.a - startColor.a) * k};
        const Vec2 q = view.toPixels(p.position);
        const Vec2 corners[4] = {{q.x - half, q.y - half},
                                 {q.x + half, q.y - half},
                                 {q.x + half, q.y + half},
                                 {q.x - half, q.y + half}};
        device.quad(tex, corners, {0, 0}, {1, 1}, toSdl(c));
    }
}

}  // namespace crease
