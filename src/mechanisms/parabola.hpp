#pragma once

#include <cstdint>
#include <vector>

#include "platform/objects/component.hpp"
#include "platform/base/math_types.hpp"
#include "platform/physics/layer_mask.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Collider;
class LineRenderer;
class SlimeLaunch;

// The launcher's preview: the path a launched slime would take, as a chain of straight
// segments of about one segment length that bounce off the colliders in `layersHit`. The
// path is cast with the launched slime's own circle, so it touches where the slime does.
class Parabola : public Component {
public:
    static constexpr float kSurfaceSkin = 0.05f;

    Ref<LineRenderer> sightLine;
    Ref<SlimeLaunch> playerFire;
    std::int32_t segmentCount = 20;
    float segmentScale = 1;
    LayerMask layersHit;

    // Recomputes the whole path from the launcher's position and aim into `sightLine`.
    void simulatePath();
    // What the last bouncing segment of the latest path touched; empty if nothing.
    const Ref<Collider>& hitObject() const { return _hitObject; }

    static void describe(TypeBuilder<Parabola>& t);

private:
    // The launched slime's circle radius in the world.
    float projectileRadius() const;

    Ref<Collider> _hitObject;
    std::vector<Vec3> points_;
};

}  // namespace crease
