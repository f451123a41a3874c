/*
 * Moves a platform between places mirrored about zero, driven by a timer. update() adds the frame
 * time to elapsedTime, shows the elapsed share on the radial image and, once Timer is reached,
 * starts over and calls MovePlatform(). That reads the pattern letter at counter, hands its
 * direction to setPosition() and steps counter on.
 */
#include "mechanisms/platform_timer_warp.hpp"

#include <cmath>
#include <stdexcept>

#include "core/time_manager.hpp"
#include "platform/base/errors.hpp"
#include "platform/ui/image.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

void PlatformTimerWarp::describe(TypeBuilder<PlatformTimerWarp>& t) {
    t.field("Timer", &PlatformTimerWarp::Timer)
        .field("pattern", &PlatformTimerWarp::pattern)
        .field("radial", &PlatformTimerWarp::radial)
        .operation("MovePlatform", &PlatformTimerWarp::MovePlatform)
        .validate([](const PlatformTimerWarp& w) {
            // Written as a negation so that NaN is turned away too; GetPercent() divides by Timer.
            if (!(w.Timer > 0))
                throw std::invalid_argument("Timer must be positive, got " + std::to_string(w.Timer));
            if (w.pattern.empty()) throw std::invalid_argument("pattern must hold at least one letter");
        });
}

void PlatformTimerWarp::update() {
    if (TimeManager::paused) return;
    elapsedTime += runtime().clock().deltaTime();
    radial->fillAmount = GetPercent();
    if (elapsedTime >= Timer) {
        elapsedTime = 0;
        MovePlatform();
    }
}

void PlatformTimerWarp::MovePlatform() {
    if (counter < 0 || static_cast<std::size_t>(counter) >= pattern.size())
        throw IndexOutOfRange("letter " + std::to_string(counter) + " outside the pattern \"" + pattern +
                              "\" of '" + gameObject().path() + "'");
    switch (pattern[static_cast<std::size_t>(counter)]) {
        case 'u':
            setPosition(0, 1);
            break;
        case 'd':
            setPosition(0, -1);
            break;
        case 'l':
            setPosition(-1, 0);
            break;
        case 'r':
            setPosition(1, 0);
            break;
        // Any other letter uses up its turn without moving the platform.
        default:
            break;
    }
    // Wraps to the first letter: with "ulrd", counter 3 becomes (3 + 1) % 4 = 0.
    counter = static_cast<std::int32_t>((static_cast<std::size_t>(counter) + 1) % pattern.size());
}

// Changes the sign of a coordinate and keeps its distance from zero: at (2, -3) the letter 'u'
// passes (0, 1) and gives (2, 3), and a second 'u' leaves it there.
void PlatformTimerWarp::setPosition(float x, float y) {
    Vec3 p = transform().position();
    if (x != 0) p.x = std::copysign(std::abs(p.x), x);
    if (y != 0) p.y = std::copysign(std::abs(p.y), y);
    transform().setPosition(p);
}

CREASE_COMPONENT(PlatformTimerWarp, "PlatformTimerWarp");

}  // namespace crease
