/*
 * Sends log lines to the installed sink, or to stderr when none is set, and counts the errors.
 */
#include "platform/log.hpp"

#include <cstdio>

namespace crease {
namespace {
int gErrors = 0;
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
    // Written by length, because a string_view need not end in a null character.
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
}

void Log::error(std::string_view text) {
    ++gErrors;
    line(text);
}

int Log::errorCount() { return gErrors; }
void Log::resetErrorCount() { gErrors = 0; }
void Log::setSink(Sink s) { sink() = std::move(s); }

}  // namespace crease
