#pragma once

#include <vector>

#include "platform/base/math_types.hpp"
#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class LineRenderer;
class PolygonCollider;
class ShadowCaster2D;

// A hand-drawn outline that never holds still: every frame each point of the collider's first
// path takes a random step of at most `Wobbles` units a second, the line draws it in the
// object's space and the object's shadow follows. The walk drifts without end, so shipped
// wobblers are decoration whose collider touches nothing; `MaxDrift` (0: unbounded) keeps each
// point within that distance of where it started, for outlines that wobble for minutes.
class PolyWobbler : public Component {
public:
    Ref<PolygonCollider> Poly;
    Ref<LineRenderer> LineRend;
    float Wobbles = 1;
    float MaxDrift = 0;
    std::vector<Vec2> points;

    static void describe(TypeBuilder<PolyWobbler>& t);
    void start() override;
    void update() override;

private:
    std::vector<Vec2> rest_;
    Ref<ShadowCaster2D> shadow_;
};

}  // namespace crease
