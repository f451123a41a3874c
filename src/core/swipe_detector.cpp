#include "core/swipe_detector.hpp"

#include "platform/process_state.hpp"

namespace crease {

Event<SwipeData> SwipeDetector::OnSwipe;

namespace {

void ignoreSwipe(SwipeData) {}

const bool initialState = ProcessState::add([] {
    SwipeDetector::OnSwipe.clear();
    SwipeDetector::OnSwipe.add<&ignoreSwipe>();
});

}  // namespace

}  // namespace crease
