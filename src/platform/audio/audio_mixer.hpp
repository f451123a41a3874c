#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace crease {

// Groups of sounds, each under a parent, with volumes in decibels that multiply down the tree;
// exposed parameters name group volumes for scripts. -80 dB (or less) is silence. From
// "audio/mixer.json" when the game has one:
//   {"groups": [{"name": "Master"}, {"name": "SFX", "parent": "Master", "volume": 0, "parameter": "VolumeSFX"}]}
// else Master with the groups SFX ("VolumeSFX") and BGM ("VolumeBGM").
class AudioMixer {
public:
    AudioMixer();
    static AudioMixer load(const std::filesystem::path& file);

    bool hasGroup(std::string_view group) const { return find(group) >= 0; }
    // Sets an exposed parameter; false if the mixer has none by that name.
    bool setFloat(std::string_view parameter, float decibels);
    bool getFloat(std::string_view parameter, float& decibels) const;
    // The linear gain of a group, its parents included; an unknown group plays at the master's.
    float gain(std::string_view group) const;
    static float decibelsToGain(float decibels);

private:
    struct Group {
        std::string name;
        int parent = -1;
        float volume = 0;
        std::string parameter;
    };
    int find(std::string_view group) const;
    std::vector<Group> groups_;
};

}  // namespace crease
