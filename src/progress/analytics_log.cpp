#include "progress/analytics_log.hpp"

#include <ctime>
#include <fstream>
#include <stdexcept>

#include "platform/data_folder.hpp"

namespace crease {

void AnalyticsLog::track(std::string_view event, const nlohmann::json& values) {
    if (!values.is_object()) throw std::invalid_argument("analytics values must be a JSON object");
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char time[32];
    std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%SZ", &utc);
    nlohmann::json line = {{"event", event}, {"time", time}};
    line.update(values);
    const std::string path = dataFolder() + fileName;
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    out.flush();
    if (!out) throw std::runtime_error("cannot append to " + path);
}

}  // namespace crease
