#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crease {

// The scenes of the game by build index, from assets/build.json. Index 0 is "MainMenu".
class BuildList {
public:
    struct Entry {
        std::string name;
        std::string file;  // relative to the assets folder
    };

    static BuildList load(const std::filesystem::path& assetsDir);
    BuildList() = default;
    explicit BuildList(std::vector<Entry> entries) : entries_(std::move(entries)) {}

    int size() const { return static_cast<int>(entries_.size()); }
    const std::vector<Entry>& entries() const { return entries_; }
    const Entry* at(int index) const;
    std::optional<int> indexOf(std::string_view name) const;
    // A build index or a scene name, as given on the command line.
    std::optional<int> resolve(std::string_view indexOrName) const;

private:
    std::vector<Entry> entries_;
};

}  // namespace crease
