#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace crease {

// Plain text log lines; errors contained by the runtime are counted for the headless report.
// Debug lines are dropped unless verbose output is on.
class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void line(std::string_view text);
    static void debug(std::string_view text);
    static void setVerbose(bool verbose);
    static bool verbose();
    static void error(std::string_view text);
    static int errorCount();
    static void resetErrorCount();
    // Replaces where lines go (standard error by default); an empty sink restores it.
    static void setSink(Sink sink);
};

}  // namespace crease
