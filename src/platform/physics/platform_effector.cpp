/*
 * Holds the settings of a one-way platform and decides from a contact normal whether the contact
 * is solid. The arc is checked in the setter and again in describe's validation, since described
 * fields are bound straight to the members.
 */
#include "platform/physics/platform_effector.hpp"

#include <cmath>
#include <stdexcept>

#include "platform/objects/game_object.hpp"

namespace crease {

CREASE_COMPONENT(PlatformEffector, "PlatformEffector");

namespace {
void checkArc(float degrees) {
    // Negated so that NaN fails as well.
    if (!(degrees >= 0 && degrees <= 360))
        throw std::invalid_argument("surfaceArc must be within 0..360, got " + std::to_string(degrees));
}
}  // namespace

void PlatformEffector::describe(TypeBuilder<PlatformEffector>& t) {
    t.field("useOneWay", &PlatformEffector::useOneWay_)
        .field("surfaceArc", &PlatformEffector::surfaceArc_)
        .field("rotationalOffset", &PlatformEffector::rotationalOffset_)
        .validate([](const PlatformEffector& e) { checkArc(e.surfaceArc_); });
}

void PlatformEffector::setSurfaceArc(float degrees) {
    checkArc(degrees);
    surfaceArc_ = degrees;
}

bool PlatformEffector::acceptsNormal(Vec2 n) const {
    if (!useOneWay_) return true;
    // An angle of 0 gives up = (0, 1). With an arc of 180 the limit is cos 90 - 0.001 = -0.001, so
    // a side normal (1, 0) with dot 0 passes and (0, -1) with dot -1 does not.
    float a = (transform().rotation() + rotationalOffset_) * kDegToRad;
    Vec2 up{-std::sin(a), std::cos(a)};
    // A small tolerance keeps the edges of the arc (the sides of a flat platform at 180
    // degrees) solid.
    return n.normalized().dot(up) >= std::cos(surfaceArc_ * 0.5f * kDegToRad) - 1e-3f;
}

}  // namespace crease
