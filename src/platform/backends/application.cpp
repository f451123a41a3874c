#include "platform/backends/application.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <vector>

#include "platform/base/log.hpp"
#include "platform/base/process_state.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/render/render_service.hpp"

extern char** environ;

namespace crease {

namespace {

SDL_Window* gWindow = nullptr;
bool gFullscreen = false;
SDL_Rect gWindowed{0, 0, 1280, 720};  // the window's size to go back to from full screen
std::string gLastUrl;
DisplayMode gRequested;
std::vector<pid_t> gChildren;
const bool gReset = ProcessState::add([] {
    gLastUrl.clear();
    gRequested = {};
});

// Browsers started earlier are collected once they have handed the page over.
void reapChildren() {
    std::erase_if(gChildren, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

void Application::attachWindow(SDL_Window* window, bool fullscreen) {
    gWindow = window;
    gFullscreen = false;
    SDL_GetWindowSize(window, &gWindowed.w, &gWindowed.h);
    if (fullscreen) setFullscreen(true);
}

void Application::detachWindow() { gWindow = nullptr; }

void Application::quit() { Runtime::current().requestQuit(); }

bool Application::openURL(const std::string& url) {
    reapChildren();
    if (!(url.starts_with("https://") || url.starts_with("http://")) ||
        url.find_first_of("\r\n") != std::string::npos) {
        Log::line("openURL refused: " + url);
        return false;
    }
    gLastUrl = url;
    if (gWindow == nullptr) {
        Log::line("openURL: " + url);
        return true;
    }
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::line("openURL: xdg-open could not be started");
        return false;
    }
    gChildren.push_back(pid);
    return true;
}

const std::string& Application::lastOpenedURL() { return gLastUrl; }

DisplayMode Application::currentResolution() {
    SDL_DisplayMode mode;
    const int display = gWindow ? std::max(0, SDL_GetWindowDisplayIndex(gWindow)) : 0;
    if (gWindow && SDL_GetDesktopDisplayMode(display, &mode) == 0) return {mode.w, mode.h, mode.refresh_rate};
    return {1280, 720, 60};
}

void Application::setResolution(int width, int height, bool fullscreen) {
    gRequested = {width, height, 0};
    Log::line("setResolution: " + std::to_string(width) + " x " + std::to_string(height) +
              (fullscreen ? " full screen" : ""));
    // The desktop keeps the display's own mode and the player's window mode: the requested
    // share of the screen's width is the share of its resolution the game draws at.
    const DisplayMode own = currentResolution();
    if (RenderService* render = Runtime::find<RenderService>(); render && own.width > 0 && width > 0)
        render->setPictureScale(static_cast<float>(width) / static_cast<float>(own.width));
}

DisplayMode Application::requestedResolution() { return gRequested; }

void Application::setFullscreen(bool fullscreen) {
    if (gWindow == nullptr) {
        gFullscreen = fullscreen;
        return;
    }
    // The window itself is moved and sized to the display first: where nothing manages the
    // windows, a full-screen request alone leaves the real window at its old place and size
    // while the picture and the pointer mapping assume the whole display.
    if (fullscreen) {
        if ((SDL_GetWindowFlags(gWindow) & SDL_WINDOW_FULLSCREEN) == 0)
            SDL_GetWindowSize(gWindow, &gWindowed.w, &gWindowed.h);
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(gWindow)), &bounds) == 0) {
            SDL_SetWindowPosition(gWindow, bounds.x, bounds.y);
            SDL_SetWindowSize(gWindow, bounds.w, bounds.h);
        }
    }
    if (SDL_SetWindowFullscreen(gWindow, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::error(std::string("full screen not changed: ") + SDL_GetError());
        return;
    }
    if (!fullscreen) {
        SDL_SetWindowSize(gWindow, gWindowed.w, gWindowed.h);
        SDL_SetWindowPosition(gWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    gFullscreen = fullscreen;
}

bool Application::fullscreen() { return gFullscreen; }

}  // namespace crease
