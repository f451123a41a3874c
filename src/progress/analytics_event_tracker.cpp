/*
 * Turns the values held by a StarsAnalytics into one log entry. start() calls Send() when
 * sendOnStart is set, and Send() is also registered as an operation. Send() adds whether the
 * active scene's hint was shown in this run and hands the set to AnalyticsLog::track, whose
 * exceptions pass on to the caller.
 */
#include "progress/analytics_event_tracker.hpp"

#include <stdexcept>

#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"
#include "progress/analytics_log.hpp"
#include "state/game_state.hpp"

namespace crease {

void AnalyticsEventTracker::Send() {
    const StarsAnalytics& s = *source;
    // A clear after the stage's hint was on screen is a helped one.
    const int index = runtime().activeSceneIndex();
    // The active index may be negative or past the table's end, so both bounds are tested before
    // indexing; such a scene reports hintShown as false.
    const bool hinted = index >= 0 && index < static_cast<int>(HintStagesState::shownThisRun.size()) &&
                        HintStagesState::shownThisRun[index];
    AnalyticsLog::track(eventName, {{"stageID", s.stageID}, {"stars", s.stars}, {"hintShown", hinted}});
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
