#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace crease {

// One save file with the copies kept beside it: "<file>.bak", the good file that the last
// save replaced, and "<file>.damaged-N", files that failed to read, each kept under a name of
// its own. A file is replaced only after it was read: a good one becomes the backup, any other
// is moved aside.
class SaveSlot {
public:
    // Throws SaveFileError when the bytes are not a good file of the slot.
    using Check = void (*)(std::span<const std::uint8_t> bytes, std::string_view path);

    SaveSlot(std::string path, Check check);

    const std::string& path() const { return path_; }
    std::string backupPath() const { return backupOf(path_); }
    static std::string backupOf(const std::string& path) { return path + ".bak"; }

    struct Read {
        // The newest good copy: the file, else its backup; nothing when neither reads.
        std::optional<std::vector<std::uint8_t>> bytes;
        bool fromBackup = false;
        // Why each copy that failed to read was moved aside, and where it went.
        std::vector<std::string> setAside;
    };
    // Moves a file or backup that fails to read aside before going on to the next copy; one
    // that cannot be moved stays where it is (noted in setAside). Never throws for the files.
    Read read() const;

    // Replaces the file atomically. The file it replaces becomes the backup when it reads; one
    // that does not read is moved aside (returned as in
    // Read::setAside). Throws when a step fails; each file then holds its old or its new bytes.
    std::vector<std::string> write(std::span<const std::uint8_t> bytes) const;

private:
    struct Copy {
        std::optional<std::vector<std::uint8_t>> bytes;
        // Why the copy does not read; empty when it reads or there is none.
        std::string problem;
    };
    Copy readCopy(const std::string& path) const;

    std::string path_;
    Check check_;
};

}  // namespace crease
