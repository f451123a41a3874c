#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace crease {

// Save files are below a kilobyte; anything far larger is not one and is not read into memory.
inline constexpr std::size_t kMaxSaveFileBytes = 64 * 1024;

// The whole file, or nothing when no file exists at `path`. Throws std::runtime_error when it
// exists but cannot be read, and SaveFileError when it is larger than `maxBytes`.
std::optional<std::vector<std::uint8_t>> readFileIfExists(const std::string& path,
                                                          std::size_t maxBytes = kMaxSaveFileBytes);

// Writes a temporary file next to `path`, flushes it to disk and renames it over `path`, so
// that the file holds either its old or its new bytes even if the game dies midway. Throws
// std::runtime_error naming the file when any step fails; the old file is then untouched.
void writeFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace crease
