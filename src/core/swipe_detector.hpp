#pragma once

#include "platform/base/checked_array.hpp"
#include "platform/objects/component.hpp"
#include "state/game_state.hpp"
#include "platform/objects/event.hpp"
#include "platform/base/math_types.hpp"

namespace crease {

const char* swipeDirectionName(SwipeDirection d);

// Recognises touch swipes up, down, left and right and announces them to its listeners.
// A long drag sends a swipe each time the finger has moved past the threshold from where the
// previous one was sent.
class SwipeDetector : public Component, public SwipeDetectorState {
public:
    static constexpr int kFingers = 5;  // touches of finger ids 5 and up are ignored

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
