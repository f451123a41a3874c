#pragma once

#include <SDL.h>

#include <string>

namespace crease {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    bool operator==(const DisplayMode&) const = default;
};

// The platform around the game: quitting, opening a web page in the system browser, and the
// screen's resolution. Headless (no window attached) nothing outside the game changes: web
// pages and resolutions are only logged and remembered.
class Application {
public:
    static void attachWindow(SDL_Window* window, bool fullscreen);
    static void detachWindow();

    static void quit();
    // Opens an http(s) address with xdg-open, the address passed as one argument, no shell.
    // Other addresses are refused (false), as they could start local programs.
    static bool openURL(const std::string& url);
    static const std::string& lastOpenedURL();

    // The screen's own resolution (headless: 1280 x 720 at 60 Hz).
    static DisplayMode currentResolution();
    // The size the game asks to draw at, remembered. The display's mode and the window mode
    // stay as they are: the share of the screen's own width asked for is the share of its
    // resolution the window's picture is drawn at, scaled up to the window.
    static void setResolution(int width, int height, bool fullscreen);
    static DisplayMode requestedResolution();
    // Full screen at the desktop's resolution, or back to the window (F11, Alt+Enter).
    static void setFullscreen(bool fullscreen);
    static bool fullscreen();
};

}  // namespace crease
