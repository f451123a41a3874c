#pragma once

#include <filesystem>
#include <string>

namespace crease {

// The application's private data folder, where the save files live. Its path has no
// trailing separator, so that file names beginning with "/" join it.
class DataFolder {
public:
    // Replaces the platform's folder (command line, tests); an empty path restores it.
    static void setOverride(const std::filesystem::path& folder);
    // The folder, created if it is missing. Throws std::runtime_error if there is none.
    static std::string path();
};

}  // namespace crease
