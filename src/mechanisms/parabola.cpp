#include "mechanisms/parabola.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "mechanisms/slime_launch.hpp"
#include "platform/time/clock.hpp"
#include "platform/base/errors.hpp"
#include "platform/physics/circle_collider.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/transform.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

void Parabola::describe(TypeBuilder<Parabola>& t) {
    t.field("sightLine", &Parabola::sightLine)
        .field("playerFire", &Parabola::playerFire)
        .field("segmentCount", &Parabola::segmentCount)
        .field("segmentScale", &Parabola::segmentScale)
        .field("layersHit", &Parabola::layersHit)
        .operation("simulatePath", &Parabola::simulatePath)
        .validate([](const Parabola& p) {
            // The path always holds the launcher's own point.
            if (p.segmentCount < 1)
                throw std::invalid_argument("segmentCount must be at least 1, got " +
                                            std::to_string(p.segmentCount));
        });
}

float Parabola::projectileRadius() const {
    const SlimeLaunch& launcher = *playerFire;
    const GameObject* slime = launcher.slime.root;
    const CircleCollider* circle = slime ? slime->getComponentInChildren<CircleCollider>(true) : nullptr;
    if (circle == nullptr)
        throw MissingComponent("the launched slime has no CircleCollider to preview its path with");
    // The copy is made under the launcher, so it takes the launcher's scale too.
    const Vec2 launcherScale = launcher.transform().lossyScale();
    const Vec3 own = slime->transform().localScale();
    const float scale = std::max(std::fabs(launcherScale.x * own.x), std::fabs(launcherScale.y * own.y));
    return circle->radius() * scale;
}

void Parabola::simulatePath() {
    if (segmentCount < 1) throw std::invalid_argument("segmentCount must be at least 1");
    SlimeLaunch& launcher = *playerFire;
    PhysicsWorld& world = runtime().requireService<PhysicsWorld>("physics is not installed in this runtime");
    const Vec2 g = world.gravity();
    const Vec2 a = g * launcher.getSlimeGravity();
    const float radius = projectileRadius();

    points_.resize(static_cast<std::size_t>(segmentCount));
    const Vec3 origin = launcher.transform().position();
    points_[0] = origin;
    // The physics step moves a body with its velocity after that step's gravity, so the slime
    // runs half a step of gravity ahead of the ideal curve; the preview follows the slime.
    Vec2 v = launcher.getDirection().xy() + a * (Clock::kPhysicsStep / 2);
    _hitObject.reset();
    // After a bounce the circle rests on the surface it bounced off; casting from a hair
    // outside it keeps the next segment from touching that surface again at once.
    Vec2 lift;
    // Near a slow apex the time to cover one segment length grows without bound; the time a
    // fall from rest needs for it keeps every segment within 1.5 segment lengths.
    const float accel = a.length();
    const float longestTime = accel > 0 ? std::sqrt(segmentScale / accel) : 0.0f;

    for (std::size_t i = 1; i < points_.size(); ++i) {
        const float speed = v.length();
        float dt = speed > 0 ? segmentScale / speed : longestTime;
        if (accel > 0) dt = std::min(dt, longestTime);
        // The curve's chord over the segment time, and the velocity at its end.
        const Vec2 chord = v * dt + a * (dt * dt / 2);
        const Vec2 end = v + a * dt;
        const float length = chord.length();
        const Vec2 from = points_[i - 1].xy();
        const auto hit =
            length > 0 ? world.circleCast(from + lift, radius, chord, length, layersHit) : std::nullopt;
        lift = {};
        if (hit) {
            _hitObject = hit->collider;
            const float d = hit->distance;
            points_[i] = Vec3(from + chord / length * d, origin.z);
            // The velocity where it touches: the rest of the segment's fall taken off.
            v = end;
            if (const float len = v.length(); len > 0) v -= g * ((length - d) / len);
            const Vec2 n = hit->normal;
            v -= n * (2 * (v.x * n.x + v.y * n.y));
            lift = n * kSurfaceSkin;
        } else {
            points_[i] = Vec3(from + chord, origin.z);
            v = end;
        }
    }
    LineRenderer& line = *sightLine;
    line.setPositions(points_);
}

CREASE_COMPONENT(Parabola, "Parabola");

}  // namespace crease
