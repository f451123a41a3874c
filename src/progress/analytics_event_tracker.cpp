#include "progress/analytics_event_tracker.hpp"

#include <stdexcept>

#include "platform/objects/registry.hpp"
#include "progress/analytics_log.hpp"

namespace crease {

void AnalyticsEventTracker::Send() {
    const StarsAnalytics& s = *source;
    AnalyticsLog::track(eventName, {{"stageID", s.stageID}, {"stars", s.stars}});
}

void AnalyticsEventTracker::start() {
    if (sendOnStart) Send();
}

void AnalyticsEventTracker::describe(TypeBuilder<AnalyticsEventTracker>& t) {
    t.field("eventName", &AnalyticsEventTracker::eventName)
        .field("source", &AnalyticsEventTracker::source)
        .field("sendOnStart", &AnalyticsEventTracker::sendOnStart)
        .operation("Send", &AnalyticsEventTracker::Send)
        .validate([](const AnalyticsEventTracker& a) {
            if (a.eventName.empty()) throw std::invalid_argument("eventName must not be empty");
        });
}

CREASE_COMPONENT(AnalyticsEventTracker, "AnalyticsEventTracker");

}  // namespace crease
