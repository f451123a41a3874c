/*
 * Reads build.json into an ordered list of scene names and files, where the position in the array
 * is the build index, and looks entries up by index, name or command-line text. Loading stops at
 * the first bad entry with a ContentError that gives the file and, for a fault in one entry, its
 * position.
 */
#include "platform/content/build_list.hpp"

#include <charconv>
#include <fstream>
#include <stdexcept>
#include <nlohmann/json.hpp>

#include "platform/content/content_file.hpp"
#include "platform/base/errors.hpp"

namespace crease {

BuildList BuildList::load(const std::filesystem::path& assetsDir) {
    std::filesystem::path file = assetsDir / "build.json";
    std::ifstream in(file);
    if (!in) throw ContentError(file.string() + ": cannot be opened");
    const nlohmann::json j = parseContentJson(in, file.string());
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
        throw ContentError(file.string() + ": expected {\"scenes\": [...]}");
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
        const auto& s = j["scenes"][i];
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("file") ||
            !s["file"].is_string())
            throw ContentError(file.string() + ": scenes[" + std::to_string(i) +
                               "]: expected {\"name\": ..., \"file\": ...}");
        const std::string scene = s["file"].get<std::string>();
        try {
            // Called only for its checks: the returned path is dropped and the entry keeps the
            // relative one.
            contentFilePath(assetsDir, scene);
        } catch (const std::invalid_argument& e) {
            throw ContentError(file.string() + ": scenes[" + std::to_string(i) + "]: file: " + e.what());
        }
        entries.push_back({s["name"].get<std::string>(), scene});
    }
    // Emptiness is tested first, so entries[0] is read only when it exists.
    if (entries.empty() || entries[0].name != "MainMenu")
        throw ContentError(file.string() + ": build index 0 must be the scene \"MainMenu\"");
    return BuildList(std::move(entries));
}

const BuildList::Entry* BuildList::at(int index) const {
    if (index < 0 || index >= size()) return nullptr;
    return &entries_[static_cast<std::size_t>(index)];
}

// When two entries share a name, the lower index is returned.
std::optional<int> BuildList::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> BuildList::resolve(std::string_view s) const {
    int index = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), index);
    // Text is an index only if from_chars used all of it: "3" is one, while "3a" goes on to the
    // name lookup. An index outside the list gives no result and is not tried as a name.
    if (ec == std::errc() && end == s.data() + s.size()) {
        if (at(index) != nullptr) return index;
        return std::nullopt;
    }
    return indexOf(s);
}

}  // namespace crease
