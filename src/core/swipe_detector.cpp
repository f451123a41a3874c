/*
 * Turns touch movement into swipe events, tracking each finger id separately. Every frame update
 * stores the touch positions, and detect compares a finger's latest point with its starting point
 * and raises OnSwipe once the distance passes the threshold. Despite their names, fingerUpPosition
 * holds where the swipe began and fingerDownPosition where the finger is now.
 */
#include "core/swipe_detector.hpp"

#include <cmath>

#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

const char* swipeDirectionName(SwipeDirection d) {
    switch (d) {
        case SwipeDirection::Up:
            return "Up";
        case SwipeDirection::Down:
            return "Down";
        case SwipeDirection::Left:
            return "Left";
        case SwipeDirection::Right:
            return "Right";
    }
    return "?";
}

void SwipeDetector::describe(TypeBuilder<SwipeDetector>& t) {
    t.field("detectSwipeOnlyAfterRelease", &SwipeDetector::detectSwipeOnlyAfterRelease)
        .field("minDistanceForSwipe", &SwipeDetector::minDistanceForSwipe)
        .field("minDistanceForSwipeOnRelease", &SwipeDetector::minDistanceForSwipeOnRelease)
        .field("minDistance", &SwipeDetector::minDistance)
        .operation("SetMinDistance", &SwipeDetector::SetMinDistance);
}

void SwipeDetector::SetMinDistance(int mult) {
    // A mult of 0 gives infinity (or NaN for a minDistance of 0): no distance passes it.
    float t = mult == 0 ? INFINITY : minDistance / static_cast<float>(mult);
    minDistanceForSwipe = t;
    minDistanceForSwipeOnRelease = t;
}

void SwipeDetector::update() {
    for (const Touch& touch : runtime().input().touches()) {
        const int id = touch.fingerId;
        // The id indexes both position arrays, so it must be within 0 to kFingers - 1.
        if (id < 0 || id >= kFingers) continue;
        const Vec2 p = touch.position;
        if (touch.phase == TouchPhase::Began) {
            fingerUpPosition[id] = p;
            fingerDownPosition[id] = p;
        }
        if (!detectSwipeOnlyAfterRelease && touch.phase == TouchPhase::Moved) {
            fingerDownPosition[id] = p;
            detect(false, id);
        }
        if (touch.phase == TouchPhase::Ended) {
            fingerDownPosition[id] = p;
            detect(true, id);
        }
    }
}

void SwipeDetector::detect(bool release, int id) {
    const float threshold = release ? minDistanceForSwipeOnRelease : minDistanceForSwipe;
    const Vec2 down = fingerDownPosition[id], up = fingerUpPosition[id];
    const float v = std::fabs(down.y - up.y);
    const float h = std::fabs(down.x - up.x);
    // Written as negated comparisons so that a NaN threshold also ends here without a swipe.
    if (!(v > threshold) && !(h > threshold)) return;
    SwipeDirection direction;
    // The longer axis decides and a tie counts as horizontal: from (100, 100) to (130, 110), h is
    // 30 and v is 10, so a threshold of 20 gives Right.
    if (v > h)
        direction = down.y - up.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
    else
        direction = down.x - up.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    OnSwipe.raise({down, up, direction});
    // The next swipe is measured from here; otherwise a drag past the threshold would raise
    // another on each move.
    fingerUpPosition[id] = fingerDownPosition[id];
}

CREASE_COMPONENT(SwipeDetector, "SwipeDetector");

}  // namespace crease
