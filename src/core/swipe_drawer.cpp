/*
 * Draws each swipe as a two-point line through the main camera. The line stays until the next
 * swipe overwrites it, since nothing here clears it.
 */
#include "core/swipe_drawer.hpp"

#include "platform/objects/game_object.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

void SwipeDrawer::describe(TypeBuilder<SwipeDrawer>& t) { t.field("zOffset", &SwipeDrawer::zOffset); }

void SwipeDrawer::awake() {
    // Fetched before subscribing, so that no swipe can reach onSwipe while line_ is still unset.
    line_ = &gameObject().requireComponent<LineRenderer>();
    swipe_ = SwipeDetector::OnSwipe.subscribe<&SwipeDrawer::onSwipe>(*this);
}

// A drawer that outlived its scene would be handed swipes it can no longer draw.
void SwipeDrawer::onDestroy() { swipe_.reset(); }

void SwipeDrawer::onSwipe(SwipeData data) {
    const Camera& camera = Camera::requireMain();
    LineRenderer& line = *line_;
    // The count is set first so that points 0 and 1 exist.
    line.setPositionCount(2);
    line.setPosition(0, camera.screenToWorldPoint({data.StartPosition.x, data.StartPosition.y, zOffset}));
    line.setPosition(1, camera.screenToWorldPoint({data.EndPosition.x, data.EndPosition.y, zOffset}));
}

CREASE_COMPONENT(SwipeDrawer, "SwipeDrawer");

}  // namespace crease
