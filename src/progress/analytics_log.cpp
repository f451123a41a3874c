/*
 * Appends one JSON line per call to a log in the data folder and keeps that log bounded. Each
 * track() call opens the file afresh, moves it aside if the new line would not fit, writes the
 * line and closes it, so no descriptor stays open between calls. Failures to open, move, write or
 * close surface as std::runtime_error.
 */
#include "progress/analytics_log.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <stdexcept>

#include "platform/content/data_folder.hpp"

namespace crease {

namespace {

[[noreturn]] void fail(const std::string& path, const char* what) {
    throw std::runtime_error("cannot append to " + path + ": " + what);
}

// The log opened for appending. A name planted as a link or a pipe is refused, not followed.
int openLog(const std::string& path) {
    // O_NONBLOCK makes open() fail at once on a pipe without a reader instead of waiting for one.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) fail(path, errno == ELOOP ? "it is a symbolic link" : std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fail(path, "not a plain file");
    }
    return fd;
}

std::size_t sizeOf(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

}  // namespace

void AnalyticsLog::track(std::string_view event, const nlohmann::json& values) {
    if (!values.is_object()) throw std::invalid_argument("analytics values must be a JSON object");
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char time[32];
    std::strftime(time, sizeof time, "%Y-%m-%dT%H:%M:%SZ", &utc);
    nlohmann::json entry = {{"event", event}, {"time", time}};
    // update() overwrites equal keys, so a value named "event" or "time" replaces the one set
    // above.
    entry.update(values);
    const std::string line = entry.dump() + '\n';
    const std::string path = dataFolder() + fileName;
    int fd = openLog(path);
    const std::size_t size = sizeOf(fd);
    // With 1048500 bytes stored, a 100-byte line would reach 1048600, above 1048576, so the log
    // moves first. An empty log is not moved, even for an oversized line.
    if (size > 0 && size + line.size() > maxBytes) {
        ::close(fd);
        // rename() replaces the name itself, never what a planted link points at.
        if (std::rename(path.c_str(), (dataFolder() + previousFileName).c_str()) != 0)
            fail(path, std::strerror(errno));
        fd = openLog(path);
    }
    for (std::size_t done = 0; done < line.size();) {
        const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Kept before close(), which may change errno.
            const int error = errno;
            ::close(fd);
            fail(path, std::strerror(error));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) fail(path, std::strerror(errno));
}

}  // namespace crease
