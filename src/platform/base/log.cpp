/*
 * Funnels debug and error text through line(), which hands it to the process-wide sink or, while
 * that is empty, writes it to standard error.
 */
#include "platform/base/log.hpp"

#include <cstdio>

namespace crease {
namespace {
int gErrors = 0;
bool gVerbose = false;
// Built on first use, so a line logged during another file's static initialisation finds it ready.
Log::Sink& sink() {
    static Log::Sink s;
    return s;
}
}  // namespace

void Log::line(std::string_view text) {
    if (sink()) {
        sink()(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

void Log::debug(std::string_view text) {
    if (gVerbose) line(text);
}

void Log::setVerbose(bool verbose) { gVerbose = verbose; }
bool Log::verbose() { return gVerbose; }

void Log::error(std::string_view text) {
    ++gErrors;
    line(text);
}

int Log::errorCount() { return gErrors; }
void Log::resetErrorCount() { gErrors = 0; }
void Log::setSink(Sink s) { sink() = std::move(s); }

}  // namespace crease
