/*
 * Moves the player's settings between a JSON file, the shared static state, and the mixer, window
 * and input that act on them. load resets the state to its defaults and lays the accepted entries
 * of the file over it; save turns the same state back into JSON. Loading changes only the state,
 * so apply has to follow before anything is heard or seen. Both the file reader and canBind keep
 * the second keys unique, and canBind is also open to callers that bind keys at run time.
 */
#include "settings/desktop_settings.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <vector>

#include "platform/audio/audio_service.hpp"
#include "platform/backends/application.hpp"
#include "platform/backends/sdl_input_source.hpp"
#include "platform/base/log.hpp"
#include "platform/input/input.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/ui/notice_board.hpp"
#include "state/game_state.hpp"
#include "state/save_file.hpp"

namespace crease {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using S = DesktopSettingsState;
using K = KeyBindingsState;

// Keys the game, its menus and the window already use: a second key cannot take them.
constexpr std::string_view kTakenKeys[] = {
    "left",  "right",  "up",           "down", "w",         "a",  "s",   "d",        "r",        "escape",
    "space", "return", "keypad enter", "tab",  "backspace", "f3", "f11", "left alt", "right alt"};

// Only logs. The default holds because the state was reset before the entries are read and the
// callers leave their target untouched after a rejection.
void reject(std::string_view name, const Json& value, std::string_view why) {
    Log::line("settings.json: " + std::string(name) + " " + value.dump() + " " + std::string(why) +
              "; the default is used");
}

// Both limits are allowed values. The type test comes first because get<double> throws on a
// string, and the range is tested before narrowing to float: 1.00000001 is refused for a limit of
// 1 instead of being rounded to it.
bool readNumber(const Json& j, std::string_view name, float low, float high, float& out) {
    if (!j.is_number() || !std::isfinite(j.get<double>()) || j.get<double>() < low ||
        j.get<double>() > high) {
        reject(name, j, "is no number from " + Json(low).dump() + " to " + Json(high).dump());
        return false;
    }
    out = j.get<float>();
    return true;
}

bool readBool(const Json& j, std::string_view name, bool& out) {
    if (!j.is_boolean()) {
        reject(name, j, "is not true or false");
        return false;
    }
    out = j.get<bool>();
    return true;
}

// Each entry is judged alone, so a bad one is skipped and the rest still count. The entries arrive
// sorted by action name; when two ask for the same key, the first gets it and canBind refuses the
// second.
void readKeys(const Json& keys) {
    if (!keys.is_object()) {
        reject("keys", keys, "is no table of actions");
        return;
    }
    for (const auto& [action, key] : keys.items()) {
        const auto it = std::find_if(K::kActions.begin(), K::kActions.end(),
                                     [&](const K::Action& a) { return a.name == action; });
        if (it == K::kActions.end()) {
            reject("keys." + action, key, "names no action");
            continue;
        }
        const auto i = static_cast<std::size_t>(it - K::kActions.begin());
        if (!key.is_string()) {
            reject("keys." + action, key, "is no key name");
            continue;
        }
        const std::string name = key.get<std::string>();
        // An empty name means no second key and goes past canBind, which is there to judge real
        // keys.
        if (!name.empty() && !DesktopSettings::canBind(i, name)) {
            reject("keys." + action, key, "cannot be a second key");
            continue;
        }
        K::secondKeys[i] = name;
    }
}

}  // namespace

fs::path DesktopSettings::file() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // getenv gives null for an unset variable, so that test must come before the others. A
    // relative XDG_CONFIG_HOME such as "conf" is ignored and HOME is tried next.
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "crease" / "settings.json";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0' && fs::path(home).is_absolute())
        return fs::path(home) / ".config" / "crease" / "settings.json";
    return {};
}

void DesktopSettings::load() { load(file()); }

void DesktopSettings::load(const fs::path& path) {
    S::resetValues();
    K::resetValues();
    // Stored before anything is read, so a missing or unreadable file is still the target of a
    // later save(). An empty path stays empty here and makes save() write nothing.
    K::settingsFile = path.string();
    if (path.empty()) {
        Log::line("settings.json: no config folder (HOME is not set); the defaults are used");
        return;
    }
    try {
        const auto bytes = readFileIfExists(path.string());
        // A missing file is the normal first run: the defaults stay and nothing is logged.
        if (!bytes) return;
        fromJson(Json::parse(bytes->begin(), bytes->end()));
    } catch (const std::exception& e) {
        Log::line("settings.json: " + path.string() + " not read (" + e.what() + "); the defaults are used");
        // Drops whatever was taken before the exception. Of the key state only secondKeys is
        // cleared, so settingsFile stays set and the next successful save() replaces the file that
        // could not be read.
        S::resetValues();
        K::secondKeys.fill("");
    }
}

// Starts from the defaults, not from the current values: {"musicVolume": 0.5} sets the music
// volume and puts every other setting back to its default.
void DesktopSettings::fromJson(const Json& j) {
    S::resetValues();
    K::secondKeys.fill("");
    if (!j.is_object()) {
        reject("the file", j, "is no table");
        return;
    }
    for (const auto& [name, value] : j.items()) {
        if (name == "musicVolume")
            readNumber(value, name, 0, 1, S::musicVolume);
        else if (name == "effectsVolume")
            readNumber(value, name, 0, 1, S::effectsVolume);
        else if (name == "textSpeed")
            readNumber(value, name, 0, S::kMaxTextSpeed, S::textSpeed);
        else if (name == "fullscreen")
            readBool(value, name, S::fullscreen);
        else if (name == "reduceMotion")
            readBool(value, name, S::reduceMotion);
        else if (name == "adsProvider") {
            // Comparing with a text is simply false for a number or a table, so get<std::string>
            // runs only on a string.
            if (value == "local" || value == "none")
                S::adsProvider = value.get<std::string>();
            else
                reject(name, value, "is not \"local\" or \"none\"");
        } else if (name == "keys")
            readKeys(value);
        else
            reject(name, value, "is no setting");
    }
}

// Every action is written, also one without a second key, as "". readKeys accepts that, so the
// output can be read back unchanged.
Json DesktopSettings::toJson() {
    Json keys = Json::object();
    for (std::size_t i = 0; i < K::kActions.size(); ++i)
        keys[std::string(K::kActions[i].name)] = K::secondKeys[i];
    return {{"musicVolume", S::musicVolume},
            {"effectsVolume", S::effectsVolume},
            {"fullscreen", S::fullscreen},
            {"textSpeed", S::textSpeed},
            {"reduceMotion", S::reduceMotion},
            {"adsProvider", S::adsProvider},
            {"keys", keys}};
}

bool DesktopSettings::save() {
    // No loaded file counts as success, so a caller sees false only for a write that was tried and
    // failed.
    if (K::settingsFile.empty()) {
        Log::debug("settings.json: no settings file loaded; nothing saved");
        return true;
    }
    return save(K::settingsFile);
}

bool DesktopSettings::save(const fs::path& path) {
    try {
        if (path.empty()) throw std::runtime_error("no config folder (HOME is not set)");
        // The folder may not exist before the first save.
        fs::create_directories(path.parent_path());
        const std::string text = toJson().dump(2) + "\n";
        writeFileAtomically(path.string(),
                            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        return true;
    } catch (const std::exception& e) {
        Log::error(std::string("settings not saved: ") + e.what());
        NoticeBoard::show(std::string("Settings could not be saved: ") + e.what());
        return false;
    }
}

// Gives 0 dB for 1, about -6 dB for 0.5 and -20 dB for 0.1. The logarithm reaches -80 at 0.0001,
// and smaller volumes stay there. The negated test also catches NaN, and volumes above 1 count as
// 1.
float DesktopSettings::volumeToDecibels(float volume) {
    if (!(volume > 0)) return -80;
    return std::max(-80.0f, 20 * std::log10(std::min(volume, 1.0f)));
}

void DesktopSettings::applyVolumes() {
    AudioService* audio = Runtime::find<AudioService>();
    if (audio == nullptr) return;
    audio->mixer().setFloat("LevelSFX", volumeToDecibels(S::effectsVolume));
    audio->mixer().setFloat("LevelBGM", volumeToDecibels(S::musicVolume));
}

void DesktopSettings::apply(Runtime& runtime) {
    applyVolumes();
    // The window is switched only when its mode differs, so calling apply after each small change
    // does not disturb it.
    if (Application::fullscreen() != S::fullscreen) Application::setFullscreen(S::fullscreen);
    std::vector<KeyAlias> aliases;
    // The alias list is built in full from the current keys; actions without a second key add
    // nothing to it.
    for (std::size_t i = 0; i < K::kActions.size(); ++i)
        if (!K::secondKeys[i].empty())
            aliases.push_back({K::secondKeys[i], std::string(K::kActions[i].target), K::kActions[i].button});
    runtime.input().setKeyAliases(std::move(aliases));
}

bool DesktopSettings::canBind(std::size_t action, std::string_view key) {
    if (action >= K::kActions.size() || !SdlInputSource::isKeyName(key)) return false;
    if (std::find(std::begin(kTakenKeys), std::end(kTakenKeys), key) != std::end(kTakenKeys)) return false;
    // The action's own entry is skipped, so its present key may be chosen again. If action 0 holds
    // "k", "k" is refused for action 1 and allowed for action 0.
    for (std::size_t i = 0; i < K::secondKeys.size(); ++i)
        if (i != action && K::secondKeys[i] == key) return false;
    return true;
}

}  // namespace crease
