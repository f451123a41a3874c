/*
 * Keeps a tree of volume groups as a flat list in which each group holds the index of its parent.
 * The list starts with three built-in groups or is read from JSON, volumes are then changed by
 * parameter name, and gain() walks from a group up to the root to get one linear factor. That walk
 * relies on the list never being empty and on parents standing before their children.
 */
#include "platform/audio/audio_mixer.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "platform/content/content_file.hpp"

namespace crease {

AudioMixer::AudioMixer() {
    groups_ = {{"Master", -1, 0, ""}, {"SFX", 0, 0, "VolumeSFX"}, {"BGM", 0, 0, "VolumeBGM"}};
}

// A missing file gives the built-in groups; a file that is there replaces them all.
AudioMixer AudioMixer::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return AudioMixer();
    const nlohmann::json j = parseContentJson(in, file.filename().string());
    AudioMixer m;
    m.groups_.clear();
    for (const auto& g : j.at("groups")) {
        Group group;
        group.name = g.at("name").get<std::string>();
        if (g.contains("parent")) {
            // Only groups already in the list are found, so parent indices point backwards and the
            // walk in gain() must end.
            group.parent = m.find(g["parent"].get<std::string>());
            if (group.parent < 0)
                throw std::runtime_error("mixer group '" + group.name + "' comes before its parent");
        }
        group.volume = g.value("volume", 0.0f);
        if (g.contains("parameter")) group.parameter = g["parameter"].get<std::string>();
        if (m.find(group.name) >= 0)
            throw std::runtime_error("mixer group '" + group.name + "' is named twice");
        m.groups_.push_back(group);
    }
    if (m.groups_.empty()) throw std::runtime_error("a mixer needs a group");
    return m;
}

int AudioMixer::find(std::string_view group) const {
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == group) return static_cast<int>(i);
    return -1;
}

bool AudioMixer::setFloat(std::string_view parameter, float decibels) {
    for (Group& g : groups_)
        if (!g.parameter.empty() && g.parameter == parameter) {
            g.volume = std::clamp(decibels, -80.0f, 20.0f);
            return true;
        }
    return false;
}

bool AudioMixer::getFloat(std::string_view parameter, float& decibels) const {
    for (const Group& g : groups_)
        if (!g.parameter.empty() && g.parameter == parameter) {
            decibels = g.volume;
            return true;
        }
    return false;
}

float AudioMixer::decibelsToGain(float decibels) {
    return decibels <= -80 ? 0.0f : std::pow(10.0f, decibels / 20);
}

float AudioMixer::gain(std::string_view group) const {
    int i = find(group);
    // An unknown name falls back to the first group, which has no parent.
    if (i < 0) i = 0;
    float g = 1;
    // Decibels add up as gains multiply: -6 dB under a parent at -6 dB gives about 0.5 * 0.5 =
    // 0.25.
    for (; i >= 0; i = groups_[static_cast<std::size_t>(i)].parent)
        g *= decibelsToGain(groups_[static_cast<std::size_t>(i)].volume);
    return g;
}

}  // namespace crease
