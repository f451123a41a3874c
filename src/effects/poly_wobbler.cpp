/*
 * Moves the points of a polygon path at random and hands the same points to the line, the collider
 * and, if present, the shadow. Each update starts from the path the previous one wrote back, so
 * the steps add up, while the copy taken at start serves as the anchor for MaxDrift.
 */
#include "effects/poly_wobbler.hpp"

#include <cmath>

#include "platform/base/random.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/physics/polygon_collider.hpp"
#include "platform/render/lighting/shadow_caster_2d.hpp"
#include "platform/render/line_renderer.hpp"
#include "state/game_state.hpp"

namespace crease {

void PolyWobbler::describe(TypeBuilder<PolyWobbler>& t) {
    t.field("Poly", &PolyWobbler::Poly)
        .field("LineRend", &PolyWobbler::LineRend)
        .field("Wobbles", &PolyWobbler::Wobbles)
        .field("MaxDrift", &PolyWobbler::MaxDrift)
        .validate([](const PolyWobbler& w) {
            // The negated form also rejects NaN, which a plain test for less than zero would let
            // through.
            if (!(w.Wobbles >= 0) || !(w.MaxDrift >= 0))
                throw std::invalid_argument("Wobbles and MaxDrift cannot be negative");
        });
}

void PolyWobbler::start() {
    if (!Poly.alive()) Poly = Ref<PolygonCollider>(&gameObject().requireComponent<PolygonCollider>());
    if (!LineRend.alive()) LineRend = Ref<LineRenderer>(&gameObject().requireComponent<LineRenderer>());
    if (ShadowCaster2D* s = gameObject().getComponent<ShadowCaster2D>()) shadow_ = Ref<ShadowCaster2D>(s);
    rest_ = Poly.get().path(0);
    points.reserve(rest_.size());
}

void PolyWobbler::update() {
    if (DesktopSettingsState::reduceMotion) return;
    PolygonCollider& poly = Poly.get();
    LineRenderer& line = LineRend.get();
    const std::vector<Vec2>& path = poly.path(0);
    points.assign(path.begin(), path.end());
    line.setPositionCount(static_cast<int>(points.size()));
    // Scaled by frame time: Wobbles of 1 and a frame of 0.02 seconds allow a step of up to 0.02
    // units.
    const float step = runtime().clock().deltaTime() * Wobbles;
    for (std::size_t i = 0; i < points.size(); ++i) {
        Vec2& p = points[i];
        p = p + Random::insideUnitCircle() * step;
        // Points beyond the starting path's length have no anchor and stay unbounded.
        if (MaxDrift > 0 && i < rest_.size()) {
            const Vec2 d = p - rest_[i];
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            // Pulled back along the same direction: a drift of (3, 4) has length 5, so a MaxDrift
            // of 2.5 halves it to (1.5, 2).
            if (len > MaxDrift) p = rest_[i] + d * (MaxDrift / len);
        }
        line.setPosition(static_cast<int>(i), {p.x, p.y, 0});
    }
    poly.setPath(0, points);
    if (shadow_.alive()) shadow_.get().setShape(points);
}

CREASE_COMPONENT(PolyWobbler, "PolyWobbler");

}  // namespace crease
