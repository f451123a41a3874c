#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace crease {

class Runtime;

// The desktop player's settings that the save files have no place for: volumes, full screen,
// the story's text speed, reduced motion, the ads provider and a second key per action. They
// live in one small JSON file in the XDG config folder; the three save files keep their bytes.
// A missing file gives the defaults; a value of the wrong type or outside its range, or an
// unknown name, is logged and left at its default.
class DesktopSettings {
public:
    // $XDG_CONFIG_HOME/crease/settings.json, else ~/.config/crease/settings.json; empty when
    // neither variable gives an absolute folder.
    static std::filesystem::path file();

    // Loads file() (or the given file) and saves there from then on.
    static void load();
    static void load(const std::filesystem::path& file);
    static void fromJson(const nlohmann::json& j);
    static nlohmann::json toJson();
    // Written atomically to the file they were loaded from; false (with a log line and a
    // notice) when it could not be written. Without a loaded file nothing is written.
    static bool save();
    static bool save(const std::filesystem::path& file);

    // Volumes to the mixer, full screen to the window, second keys to the input.
    static void apply(Runtime& runtime);
    static void applyVolumes();

    // Whether `key` may be the second key of action `action`: a key of the keyboard, none of
    // the keys the game and its menus already use, and no other action's second key.
    static bool canBind(std::size_t action, std::string_view key);
    // Linear volume 0..1 to the mixer's decibels; 0 is silence (-80 dB).
    static float volumeToDecibels(float volume);
};

}  // namespace crease
