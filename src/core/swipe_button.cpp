#include "core/swipe_button.hpp"

#include "platform/objects/registry.hpp"

namespace crease {

void SwipeButton::describe(TypeBuilder<SwipeButton>& t) { t.field("paperfolding", &SwipeButton::paperfolding); }

void SwipeButton::awake() { SwipeDetector::OnSwipe.add<&SwipeButton::onSwipe>(this); }

void SwipeButton::onDestroy() { SwipeDetector::OnSwipe.remove<&SwipeButton::onSwipe>(this); }

void SwipeButton::onSwipe(SwipeData data) { paperfolding->SetDirectionFold(foldSideOf(data.Direction)); }

CREASE_COMPONENT(SwipeButton, "SwipeButton");

}  // namespace crease
