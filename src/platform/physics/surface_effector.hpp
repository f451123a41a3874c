#pragma once

#include "platform/objects/component.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

// A conveyor surface: bodies touching this object's colliders that have usedByEffector set are
// driven along the surface at `speed` (world units per second; positive runs clockwise round
// the collider, so to the right along its top). Works through friction; off while disabled.
class SurfaceEffector : public Component {
public:
    static void describe(TypeBuilder<SurfaceEffector>& t);

    float speed() const { return speed_; }
    void setSpeed(float speed);

private:
    float speed_ = 0;
};

}  // namespace crease
