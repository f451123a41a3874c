#pragma once

#include <string>

#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"
#include "progress/stars_analytics.hpp"

namespace crease {

// Reports a stage's StarsAnalytics values as one analytics event. Placed on the result
// screen, which the goal shows once the stage is cleared, it reports when that screen starts.
class AnalyticsEventTracker : public Component {
public:
    std::string eventName = "stageCleared";
    Ref<StarsAnalytics> source;
    bool sendOnStart = true;

    // Appends the event with the source's stageID and stars now.
    void Send();

    static void describe(TypeBuilder<AnalyticsEventTracker>& t);
    void start() override;
};

}  // namespace crease
