#pragma once

#include <filesystem>
#include <string>

namespace crease {

class Runtime;

enum class PresentationBackend { Headless, Desktop };

struct DesktopOptions {
    bool fullscreen = false;
    int width = 1280, height = 720;    // the stage's size in render units
    long frames = 0;                   // stop after this many frames; 0: until the player quits
    std::filesystem::path screenshot;  // written at frame `frames` (or 1 without a count)
    std::string title = "Crease";
};

// Adds rendering, animation and audio to the runtime. Headless: a software picture of the
// runtime's screen size drawn only when asked for, and sound mixed into memory. Desktop: a
// window (resizable, high-DPI, vsync, letterboxed to the stage's aspect) and the audio device.
// Throws std::runtime_error when the window cannot be made.
void installPresentation(Runtime& runtime, PresentationBackend backend, const DesktopOptions& options = {});

// Runs the game in its window until the player closes it or the game quits; installs the
// desktop presentation first if it is not there. Returns the process exit code.
int runDesktopGame(Runtime& runtime, const DesktopOptions& options);

}  // namespace crease
