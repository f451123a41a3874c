#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace crease {

// The analytics service as the game ships it: events stay on the player's machine, appended
// as JSON lines to "/analytics.jsonl" in the private data folder. Nothing is sent anywhere.
class AnalyticsLog {
public:
    static constexpr const char* fileName = "/analytics.jsonl";

    // Appends {"event": name, "time": UTC ISO 8601, ...values}; the values are a JSON object.
    // Throws std::runtime_error when the line cannot be written.
    static void track(std::string_view event, const nlohmann::json& values);
};

}  // namespace crease
