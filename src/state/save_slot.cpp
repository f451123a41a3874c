/*
 * Reads and writes a save file together with its backup. readCopy has three outcomes: bytes that
 * passed the check, a problem, or neither when no file exists; read and write both branch on
 * these.
 */
#include "state/save_slot.hpp"

#include <exception>

#include "state/save_file.hpp"

namespace crease {

SaveSlot::SaveSlot(std::string path, Check check) : path_(std::move(path)), check_(check) {}

SaveSlot::Copy SaveSlot::readCopy(const std::string& path) const {
    Copy c;
    try {
        c.bytes = readFileIfExists(path);
        if (c.bytes) check_(*c.bytes, path);
    } catch (const std::exception& e) {
        c.bytes.reset();
        c.problem = e.what();
    }
    return c;
}

SaveSlot::Read SaveSlot::read() const {
    Read r;
    for (const std::string& path : {path_, backupPath()}) {
        Copy c = readCopy(path);
        if (c.bytes) {
            r.bytes = std::move(c.bytes);
            r.fromBackup = path != path_;
            return r;
        }
        if (c.problem.empty()) continue;
        // A failed move is only noted, so the backup still gets its turn.
        try {
            r.setAside.push_back(c.problem + "; kept as '" + moveAside(path, "damaged") + "'");
        } catch (const std::exception& e) {
            r.setAside.push_back(c.problem + "; left in place: " + e.what());
        }
    }
    return r;
}

std::vector<std::string> SaveSlot::write(std::span<const std::uint8_t> bytes) const {
    std::vector<std::string> setAside;
    const Copy old = readCopy(path_);
    if (old.bytes) {
        // Only a copy that passed the check becomes the backup, and it does so first: if this
        // throws, the file at `path_` has not been touched.
        writeFileAtomically(backupPath(), *old.bytes);
    } else if (!old.problem.empty()) {
        // Whatever it holds, it is not replaced unread.
        setAside.push_back(old.problem + "; kept as '" + moveAside(path_, "damaged") + "'");
    }
    writeFileAtomically(path_, bytes);
    return setAside;
}

}  // namespace crease
