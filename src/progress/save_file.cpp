/*
 * Reads a whole file under a size cap, and replaces one by way of a temporary file. Reading treats
 * a missing file as a normal result and other failures as exceptions. Writing runs in a fixed
 * order: write, fsync, close, rename, then fsync of the folder. Renaming before the first fsync
 * could leave the final name pointing at bytes that never reached the disk.
 */
#include "progress/save_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "progress/nrbf.hpp"

namespace crease {
namespace {

[[noreturn]] void ioError(const std::string& what, const std::string& path, int error) {
    throw std::runtime_error("cannot " + what + " '" + path + "': " + std::strerror(error));
}

// Closes the descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting the error that close gives (a failed deferred write).
    int closeNow() {
        const int r = ::close(fd_);
        // Cleared even when close() fails, so the destructor does not close a number that may by
        // then belong to another file.
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

// "save/a.dat" gives "save", "/a.dat" gives "/" and "a.dat" gives ".", so the result can be opened
// as a folder in each case.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

std::optional<std::vector<std::uint8_t>> readFileIfExists(const std::string& path,
                                                          std::size_t maxBytes) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        // Only a missing file counts as no save. A permission error, for example, throws, so the
        // caller cannot mistake an unreadable save for a fresh start.
        if (errno == ENOENT) return std::nullopt;
        ioError("open", path, errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) ioError("read", path, errno);
    if (!S_ISREG(info.st_mode)) throw std::runtime_error("'" + path + "' is not a file");

    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[4096];
    while (true) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ioError("read", path, errno);
        }
        if (n == 0) break;
        // Tested before the insert, so the vector never holds more than maxBytes; a file of
        // exactly that size is accepted. Counting the bytes read also catches a file that grows
        // during the loop.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            throw SaveFileError(path, maxBytes,
                                "the file is larger than the " + std::to_string(maxBytes) +
                                    " bytes a save file can have");
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    // The temporary file sits next to the target because rename() cannot cross file systems.
    // mkostemp() writes the unique suffix into this string, so temp afterwards holds the real name
    // for the rename and the cleanup.
    std::string temp = path + ".XXXXXX";
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) ioError("create a temporary file for", path, errno);
    try {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                // An interrupted write stored nothing and is repeated; a short one advances done,
                // and the loop sends the rest.
                if (errno == EINTR) continue;
                ioError("write", temp, errno);
            }
            done += static_cast<std::size_t>(n);
        }
        if (::fsync(fd.get()) != 0) ioError("flush", temp, errno);
        if (fd.closeNow() != 0) ioError("close", temp, errno);
        if (::rename(temp.c_str(), path.c_str()) != 0) ioError("replace", path, errno);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // The rename itself reaches the disk with the folder's entry.
    const std::string folder = folderOf(path);
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) ioError("flush the folder of", path, errno);
}

}  // namespace crease
