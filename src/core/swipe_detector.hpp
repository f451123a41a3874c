#pragma once

#include "platform/component.hpp"
#include "platform/event.hpp"
#include "platform/math_types.hpp"

namespace crease {

enum class SwipeDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

// One recognised touch swipe, in screen pixels with y growing upwards.
struct SwipeData {
    Vec2 StartPosition;
    Vec2 EndPosition;
    SwipeDirection Direction = SwipeDirection::Up;
};

// Recognises touch swipes and announces them to its listeners.
class SwipeDetector : public Component {
public:
    // Listeners of recognised swipes. It always holds at least its first, do-nothing handler,
    // so raising it needs no check.
    static Event<SwipeData> OnSwipe;
};

}  // namespace crease
