/*
 * Reads, replaces and sets aside whole files on POSIX, with failed system calls mostly thrown as
 * std::system_error. A write goes to a temporary beside the target and is then renamed over it, so
 * a reader finds either the old bytes or the new ones. A process that dies midway can leave its
 * temporary behind, and a separate sweep recognises such leftovers by the name pattern the writer
 * uses. The sweep must not run during a write to the same files, since a live temporary matches
 * too.
 */
#include "state/save_file.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "state/nrbf.hpp"

namespace crease {
namespace {

// mkostemp's pattern; a temporary is the file's name followed by it.
constexpr std::string_view kTemporarySuffix = ".XXXXXX";

[[noreturn]] void ioError(const std::string& what, const std::string& path, int error) {
    throw std::system_error(error, std::generic_category(), "cannot " + what + " '" + path + "'");
}

// With file "a.dat", "a.dat.x7Qz01" matches: 5 + 7 characters, a dot at index 5, then six
// alphanumerics. Names made by moveAside fail because of their hyphen.
bool isTemporaryName(std::string_view name, std::string_view file) {
    if (name.size() != file.size() + kTemporarySuffix.size() || !name.starts_with(file) ||
        name[file.size()] != '.')
        return false;
    for (char c : name.substr(file.size() + 1))
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// Renames without replacing an existing file; false when `to` exists.
bool renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    // Folders on file systems without the flag: the game is the only writer of its folder.
    if (errno != EINVAL) ioError("move aside", from, errno);
    struct stat info {};
    // lstat does not follow links, so even a dangling symlink counts as an existing target.
    if (::lstat(to.c_str(), &info) == 0) return false;
    if (::rename(from.c_str(), to.c_str()) != 0) ioError("move aside", from, errno);
    return true;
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
        // The destructor skips -1; closing the old number again could hit a descriptor opened
        // since.
        fd_ = -1;
        return r;
    }

private:
    int fd_;
};

// "saves/a.dat" gives "saves", "a.dat" gives "." and "/a.dat" gives "/".
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

// Only a missing path gives nullopt; an empty file gives an empty vector.
std::optional<std::vector<std::uint8_t>> readFileIfExists(const std::string& path, std::size_t maxBytes) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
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
        // Counts the bytes actually read, before appending them, so a file that grows meanwhile is
        // still stopped. With maxBytes 5000, a read of 4096 passes and a further 905 makes 5001
        // and throws; exactly 5000 is accepted.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            throw SaveFileError(
                path, maxBytes,
                "the file is larger than the " + std::to_string(maxBytes) + " bytes a save file can have");
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return bytes;
}

void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::string temp = path + std::string(kTemporarySuffix);
    // mkostemp overwrites the X characters in place, so from here temp holds the real name.
    FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (fd.get() < 0) ioError("create a temporary file for", path, errno);
    try {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                ioError("write", temp, errno);
            }
            // write may take fewer bytes than asked, so the loop resumes after those already
            // written.
            done += static_cast<std::size_t>(n);
        }
        // The data must be on disk before the rename, or a crash could leave the final name on
        // incomplete contents.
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
    // A throw here comes after the rename, so path already holds the new bytes.
    if (dir.get() < 0 || ::fsync(dir.get()) != 0) ioError("flush the folder of", path, errno);
}

std::string moveAside(const std::string& path, std::string_view label) {
    // For "a.dat" and label "bad" this tries "a.dat.bad-1", then "a.dat.bad-2", up to 999, and
    // returns the first free name.
    for (int n = 1; n < 1000; ++n) {
        std::string to = path + "." + std::string(label) + "-" + std::to_string(n);
        if (renameNoReplace(path, to)) return to;
    }
    throw std::runtime_error("cannot move '" + path + "' aside: too many earlier copies");
}

// The entries of files are bare names, compared with directory entries. The result lists only what
// was really deleted; a failed unlink is passed over.
std::vector<std::string> removeStaleTemporaries(const std::string& folder,
                                                std::span<const std::string> files) {
    std::vector<std::string> removed;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
    if (dir == nullptr) {
        if (errno == ENOENT) return removed;
        ioError("list", folder, errno);
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        bool ours = false;
        for (const std::string& file : files) ours = ours || isTemporaryName(name, file);
        if (!ours) continue;
        const std::string path = folder + "/" + std::string(name);
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(path.c_str()) == 0)
            removed.emplace_back(name);
    }
    return removed;
}

}  // namespace crease
