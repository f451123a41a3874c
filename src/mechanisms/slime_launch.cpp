/*
 * Aims and launches slimes with the pointer. update() turns a held pointer into directionShoot and
 * has the parabola redraw its path; lateUpdate() calls Launch() on release, which uses the
 * direction left by the last aiming frame. canShoot gates both of these, but not a direct call of
 * Launch().
 */
#include "mechanisms/slime_launch.hpp"

#include <string>

#include "mechanisms/parabola.hpp"
#include "platform/base/log.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

void SlimeLaunch::describe(TypeBuilder<SlimeLaunch>& t) {
    t.field("slime", &SlimeLaunch::slime)
        .field("Force", &SlimeLaunch::Force)
        .field("SlimeGravity", &SlimeLaunch::SlimeGravity)
        .field("slimeMass", &SlimeLaunch::slimeMass)
        .field("parabola", &SlimeLaunch::parabola)
        .field("canShoot", &SlimeLaunch::canShoot)
        .operation("Launch", &SlimeLaunch::Launch);
}

void SlimeLaunch::start() { cam = Camera::requireMain(); }

// An aim of (6, 8) with Force 5 becomes (0.6, 0.8) * 5 = (3, 4), so the pointer's distance from
// the launcher does not change the speed.
Vec3 SlimeLaunch::getDirection() const { return Vec3(directionShoot.normalized() * Force); }

void SlimeLaunch::update() {
    const Input& in = runtime().input();
    // A press used for a control, a fold or a pick is no aim.
    const bool aiming = in.pointerHeld() && !in.pointerUsed();
    // Done before the canShoot check below, so that losing canShoot also hides the preview.
    parabola->gameObject().setActive(aiming && canShoot);
    if (!canShoot) return;
    if (in.pointerHeld()) slimeTime += runtime().clock().deltaTime();
    if (aiming) {
        const Vec3 p = cam->screenToWorldPoint(Vec3(in.pointerPosition()));
        directionShoot = p.xy() - transform().position().xy();
        parabola->simulatePath();
    }
    if (in.pointerReleased()) slimeTime = 0;
}

void SlimeLaunch::lateUpdate() {
    // After every other per-frame step, so that a fold or a control that took the press
    // in this frame keeps the release from launching.
    const Input& in = runtime().input();
    if (canShoot && in.pointerReleased() && !in.pointerUsed()) Launch();
}

void SlimeLaunch::Launch() {
    GameObject& copy = runtime().instantiate(slime, &gameObject());
    // The copy is created under the launcher and then detached, so the flying slime is not its
    // child.
    copy.setParent(nullptr, true);
    auto& body = copy.requireComponent<Rigidbody2D>();
    const Vec3 v = getDirection();
    // The velocity is set directly rather than through a push, so slimeMass does not alter the
    // launch speed.
    body.setVelocity(v.xy());
    body.setGravityScale(SlimeGravity);
    body.setMass(slimeMass);
    const Vec2 now = body.velocity();
    Log::debug("(" + std::to_string(now.x) + ", " + std::to_string(now.y) + ")");
}

CREASE_COMPONENT(SlimeLaunch, "SlimeLaunch");

}  // namespace crease
