#pragma once

#include "platform/checked_array.hpp"
#include "platform/component.hpp"
#include "platform/event.hpp"
#include "platform/math_types.hpp"

namespace crease {

enum class SwipeDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

const char* swipeDirectionName(SwipeDirection d);

// One recognised touch swipe, in screen pixels with y growing upwards.
struct SwipeData {
    Vec2 StartPosition;  // the finger's latest position
    Vec2 EndPosition;    // where the swipe was measured from
    SwipeDirection Direction = SwipeDirection::Up;
};

// Recognises touch swipes up, down, left and right and announces them to its listeners.
// A long drag sends a swipe each time the finger has moved past the threshold from where the
// previous one was sent.
class SwipeDetector : public Component {
public:
    static constexpr int kFingers = 5;  // touches of finger ids 5 and up are ignored

    // Listeners of recognised swipes. It always holds at least its first, do-nothing handler,
    // so raising it needs no check.
    static Event<SwipeData> OnSwipe;

    CheckedArray<Vec2, kFingers> fingerDownPosition;
    CheckedArray<Vec2, kFingers> fingerUpPosition;
    bool detectSwipeOnlyAfterRelease = false;
    float minDistanceForSwipe = 20;
    float minDistanceForSwipeOnRelease = 20;
    float minDistance = 0;

    static void describe(TypeBuilder<SwipeDetector>& t);

    // Both thresholds become minDistance / mult; a mult of 0 makes them unreachable.
    void SetMinDistance(int mult);

    void update() override;

private:
    void detect(bool release, int id);
};

}  // namespace crease
