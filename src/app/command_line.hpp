#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace crease {

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool fullscreen = false;
    bool windowed = false;
    std::string scene;  // a build index or a scene name; empty: the first scene
    std::filesystem::path input;
    long frames = 600;
    bool framesGiven = false;
    bool labels = false;               // the headless JSON line lists the texts on screen
    std::filesystem::path screenshot;  // PNG of the last frame
    std::filesystem::path dataDir;
    std::filesystem::path assets;
    std::optional<std::uint32_t> seed;
    bool verbose = false;          // debug lines in the log
    bool showFps = false;          // the frame-rate label is on from the start (F3 toggles it)
    bool digest = false;           // the headless JSON line holds the state digest
    bool draw = false;             // a headless run draws every frame, as the window does
    bool rests = false;            // the headless JSON line lists the frames where the slime came to rest
    std::filesystem::path record;  // the run's input is written there
    std::filesystem::path replay;  // a recorded run to play back
    bool reduceMotion = false;     // on top of the desktop setting: the flag can only turn it on
    std::string ads;               // "local" or "none"; empty: the desktop setting

    // Throws std::invalid_argument with a message for the player.
    static CommandLine parse(const std::vector<std::string>& args);
    static const char* usage();
};

}  // namespace crease
