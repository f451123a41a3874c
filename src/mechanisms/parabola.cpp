#include "mechanisms/parabola.hpp"

#include <stdexcept>
#include <string>

#include "mechanisms/slime_launch.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/presentation/line_renderer.hpp"
#include "platform/registry.hpp"
#include "platform/transform.hpp"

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
                throw std::invalid_argument("segmentCount must be at least 1, got " + std::to_string(p.segmentCount));
        });
}

void Parabola::simulatePath() {
    if (segmentCount < 1) throw std::invalid_argument("segmentCount must be at least 1");
    SlimeLaunch& launcher = *playerFire;
    PhysicsWorld& world = PhysicsWorld::current();
    const Vec2 g = world.gravity();
    const float k = launcher.getSlimeGravity();

    points_.resize(static_cast<std::size_t>(segmentCount));
    const Vec3 origin = launcher.transform().position();
    points_[0] = origin;
    Vec3 v = launcher.getDirection();
    _hitObject.reset();
    // After a bounce the circle rests on the surface it bounced off; casting from a hair
    // outside it keeps the next segment from touching that surface again at once.
    Vec2 lift;

    for (std::size_t i = 1; i < points_.size(); ++i) {
        const float speed = v.length();
        const float dt = speed > 0 ? segmentScale / speed : 0.0f;
        v.x += dt * g.x * k;
        v.y += dt * g.y * k;
        const Vec2 from = points_[i - 1].xy();
        const auto hit = world.circleCast(from + lift, kCastRadius, v.xy(), segmentScale, layersHit);
        lift = {};
        if (hit) {
            _hitObject = hit->collider;
            const float d = hit->distance;
            const float len = v.length();
            const Vec2 dir = len > 0 ? v.xy() / len : Vec2{};
            points_[i] = Vec3(from + dir * d, origin.z);
            // The rest of the segment's fall, taken off before the bounce. A still slime
            // that starts inside a collider has no speed to divide by.
            if (len > 0) {
                v.x -= g.x * (segmentScale - d) / len;
                v.y -= g.y * (segmentScale - d) / len;
            }
            const Vec2 n = hit->normal;
            const float vn = v.x * n.x + v.y * n.y;
            v.x -= 2 * vn * n.x;
            v.y -= 2 * vn * n.y;
            lift = n * kSurfaceSkin;
        } else {
            points_[i] = Vec3(from + v.xy() * dt, origin.z);
        }
    }
    LineRenderer& line = *sightLine;
    line.setPositions(points_);
}

CREASE_COMPONENT(Parabola, "Parabola");

}  // namespace crease
