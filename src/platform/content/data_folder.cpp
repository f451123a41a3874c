/*
 * Works out the game's data folder once and hands back the stored path until the override changes.
 * An override wins over SDL's per-user folder, and either path is stored without trailing slashes.
 * Both variables are plain process-wide state with no locking.
 */
#include "platform/content/data_folder.hpp"

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace crease {
namespace {

std::string gOverride;
std::optional<std::string> gResolved;

std::string withoutTrailingSeparators(std::string path) {
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

const std::string& dataFolder() {
    if (gResolved) return *gResolved;
    if (!gOverride.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(gOverride, ec);
        if (ec) throw std::system_error(ec, "cannot create the data folder '" + gOverride + "'");
        gResolved = withoutTrailingSeparators(gOverride);
    } else {
        char* pref = SDL_GetPrefPath("", "Crease");
        if (pref == nullptr)
            throw std::runtime_error(std::string("no private data folder: ") + SDL_GetError());
        std::string path(pref);
        // SDL allocated this string, so it is freed once path holds a copy.
        SDL_free(pref);
        gResolved = withoutTrailingSeparators(std::move(path));
    }
    return *gResolved;
}

void setDataFolder(std::string path) {
    gOverride = std::move(path);
    // Forces the next dataFolder() call to resolve again; references it returned earlier end here.
    gResolved.reset();
}

}  // namespace crease
