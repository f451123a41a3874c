/*
 * Passes every swipe event on to the sheet as a fold side, from awake until onDestroy drops the
 * subscription, which is bound to this very button.
 */
#include "core/swipe_button.hpp"

#include "platform/objects/registry.hpp"

namespace crease {

void SwipeButton::describe(TypeBuilder<SwipeButton>& t) {
    t.field("paperfolding", &SwipeButton::paperfolding);
}

void SwipeButton::awake() { swipe_ = SwipeDetector::OnSwipe.subscribe<&SwipeButton::onSwipe>(*this); }

void SwipeButton::onDestroy() { swipe_.reset(); }

void SwipeButton::onSwipe(SwipeData data) { paperfolding->SetDirectionFold(foldSideOf(data.Direction)); }

CREASE_COMPONENT(SwipeButton, "SwipeButton");

}  // namespace crease
