/*
 * Registers the conveyor component and holds its speed to the content limit, whether the value
 * comes from content or from code.
 */
#include "platform/physics/surface_effector.hpp"

#include <cmath>
#include <stdexcept>

#include "platform/content/content_file.hpp"

namespace crease {

CREASE_COMPONENT(SurfaceEffector, "SurfaceEffector");

namespace {
void checkSpeed(float speed) {
    // Negated so that NaN, which fails the comparison, is refused too; negative speeds are judged
    // by size.
    if (!(std::fabs(speed) <= ContentLimits::kMaxWorldExtent))
        throw std::invalid_argument("speed must be finite and within " +
                                    std::to_string(static_cast<int>(ContentLimits::kMaxWorldExtent)) +
                                    " units a second");
}
}  // namespace

void SurfaceEffector::describe(TypeBuilder<SurfaceEffector>& t) {
    t.field("speed", &SurfaceEffector::speed_).validate([](const SurfaceEffector& e) {
        checkSpeed(e.speed_);
    });
}

void SurfaceEffector::setSpeed(float speed) {
    // Checked before the store, so a refused value leaves the old speed.
    checkSpeed(speed);
    speed_ = speed;
}

}  // namespace crease
