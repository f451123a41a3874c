#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <string>

#include <nlohmann/json.hpp>

namespace crease {

// Bounds on what a content file may hold, far above anything the game ships, so that a damaged
// or hostile file ends in an error instead of exhausting the stack, memory or the physics.
struct ContentLimits {
    static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;
    // Arrays and objects inside one another; the deepest shipped file nests 14.
    static constexpr int kMaxNesting = 64;
    static constexpr std::size_t kMaxChildren = 1024;
    static constexpr std::size_t kMaxComponents = 64;
    // Objects one scene or template may build, template copies included.
    static constexpr std::size_t kMaxObjects = 50000;
    // Positions, sizes, radii, offsets and scales, in world units; the stages span about 20.
    static constexpr float kMaxWorldExtent = 1e4f;
};

// The file a content path names: relative to the assets folder and inside it once "." and
// ".." are resolved and symbolic links followed. Throws std::invalid_argument with the reason,
// without opening anything.
std::filesystem::path contentFilePath(const std::filesystem::path& assetsDir, const std::string& relative);

// Parses JSON content within the size and nesting bounds. Every fault throws one ContentError
// that starts with `name`.
nlohmann::json parseContentJson(std::istream& in, const std::string& name);

// contentFilePath, then parseContentJson; errors start with `relative`.
nlohmann::json readContentJson(const std::filesystem::path& assetsDir, const std::string& relative);

}  // namespace crease
