/*
 * Turns each swipe event into a log line naming its direction; two loggers awakened in one run
 * give two lines per swipe.
 */
#include "core/swipe_logger.hpp"

#include <string>

#include "platform/base/log.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

namespace {
void logSwipe(SwipeData data) {
    Log::line(std::string("Swipe in Direction: ") + swipeDirectionName(data.Direction));
}
}  // namespace

void SwipeLogger::awake() { SwipeDetector::OnSwipe.add<&logSwipe>(); }

CREASE_COMPONENT(SwipeLogger, "SwipeLogger");

}  // namespace crease
