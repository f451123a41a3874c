/*
 * Gives the data folder as a string, from the override if one is set and otherwise from SDL.
 * Nothing is cached: path() works it out on each call, so a changed override counts from the next
 * one.
 */
#include "platform/data_folder.hpp"

#include <SDL.h>

#include <stdexcept>

#include "platform/process_state.hpp"

namespace crease {

namespace {

std::filesystem::path gOverride;
// Registers the clearing of the override with ProcessState during static initialisation.
const bool gReset = ProcessState::add([] { gOverride.clear(); });

// Stops at one character, so "/" stays "/" while "saves//" becomes "saves".
std::string withoutTrailingSeparator(std::string p) {
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
    return p;
}

}  // namespace

void DataFolder::setOverride(const std::filesystem::path& folder) { gOverride = folder; }

std::string DataFolder::path() {
    if (!gOverride.empty()) {
        std::filesystem::create_directories(gOverride);
        return withoutTrailingSeparator(gOverride.string());
    }
    char* pref = SDL_GetPrefPath("Crease", "Crease");
    if (pref == nullptr) throw std::runtime_error(std::string("no private data folder: ") + SDL_GetError());
    std::string p = pref;
    SDL_free(pref);
    return withoutTrailingSeparator(p);
}

}  // namespace crease
