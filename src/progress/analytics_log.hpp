#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace crease {

// The analytics service as the game ships it: events stay on the player's machine, appended
// as JSON lines to "/analytics.jsonl" in the private data folder. Nothing is sent anywhere.
// Before a line would take the log past maxBytes, the log moves to "/analytics.jsonl.1",
// replacing the one kept before, and a new log begins.
class AnalyticsLog {
public:
    static constexpr const char* fileName = "/analytics.jsonl";
    static constexpr const char* previousFileName = "/analytics.jsonl.1";
    static constexpr std::size_t maxBytes = 1u << 20;

    // Appends {"event": name, "time": UTC ISO 8601, ...values}; the values are a JSON object.
    // Throws std::runtime_error when the line cannot be written, and writes nothing where the
    // log's name is not a plain file (a symbolic link, a pipe).
    static void track(std::string_view event, const nlohmann::json& values);
};

}  // namespace crease
