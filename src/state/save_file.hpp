#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace crease {

// Save files are below a kilobyte; anything far larger is not one and is not read into memory.
inline constexpr std::size_t kMaxSaveFileBytes = std::size_t{64} * 1024;

// The whole file, or nothing when no file exists at `path`. Throws std::runtime_error when it
// exists but cannot be read (std::system_error where the system gives a reason), and
// SaveFileError when it is larger than `maxBytes`.
std::optional<std::vector<std::uint8_t>> readFileIfExists(const std::string& path,
                                                          std::size_t maxBytes = kMaxSaveFileBytes);

// Writes a temporary file next to `path` (its name followed by "." and six letters or digits),
// flushes it to disk and renames it over `path`, so that the file holds either its old or its
// new bytes even if the game dies midway. Throws std::system_error naming the file when any
// step fails; the old file is then untouched.
void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// Renames the file to "<path>.<label>-N" with the first N that names no file yet, so that no
// earlier copy is ever replaced; returns the new path. Throws when it cannot be renamed.
std::string moveAside(const std::string& path, std::string_view label);

// Removes the temporaries that writeFileAtomically leaves in `folder` when the process dies
// before its rename, for the given file names only; returns the names removed. Other files,
// and anything that is not a plain file, stay.
std::vector<std::string> removeStaleTemporaries(const std::string& folder,
                                                std::span<const std::string> files);

}  // namespace crease
