#pragma once

#include "core/swipe_detector.hpp"
#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class LineRenderer;

// Draws the latest recognised swipe as a line in the world, for checking touch screens.
class SwipeDrawer : public Component {
public:
    float zOffset = 10;

    static void describe(TypeBuilder<SwipeDrawer>& t);
    void awake() override;
    void onDestroy() override;

private:
    void onSwipe(SwipeData data);
    Event<SwipeData>::Subscription swipe_;
    Ref<LineRenderer> line_;
};

}  // namespace crease
