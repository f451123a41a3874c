/*
 * Builds a 2D transform from a translation, an angle and a scale, and inverts one.
 */
#include "platform/base/math_types.hpp"

namespace crease {

Affine2 Affine2::trs(Vec2 t, float degrees, Vec2 s) {
    float r = degrees * kDegToRad;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Affine2 Affine2::inverse() const {
    float det = a * d - b * c;
    // A determinant near zero, as from a zero scale, has no usable inverse, so the identity is
    // returned.
    if (std::fabs(det) < 1e-12f) return {};
    float id = 1.0f / det;
    Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

}  // namespace crease
