#include "platform/physics/surface_effector.hpp"

#include <cmath>
#include <stdexcept>

namespace crease {

CREASE_COMPONENT(SurfaceEffector, "SurfaceEffector");

void SurfaceEffector::describe(TypeBuilder<SurfaceEffector>& t) {
    t.field("speed", &SurfaceEffector::speed_).validate([](const SurfaceEffector& e) {
        if (!std::isfinite(e.speed_)) throw std::invalid_argument("speed must be finite");
    });
}

void SurfaceEffector::setSpeed(float speed) {
    if (!std::isfinite(speed)) throw std::invalid_argument("speed must be finite");
    speed_ = speed;
}

}  // namespace crease
