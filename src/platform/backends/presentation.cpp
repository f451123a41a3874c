/*
 * Builds the game's output side and runs it in a window. installPresentation adds rendering, UI
 * input, animation and audio to the runtime, either around an SDL window or in memory.
 * runDesktopGame calls it when the runtime has no window yet, then runs one game frame per loop
 * turn by the real time passed. Closing the window travels apart from the game's input: an SDL
 * event watch sets a flag that the loop tests before the next frame. The loop takes its window and
 * renderer from the render service, so that service must exist first.
 */
#include "platform/backends/presentation.hpp"

#include <SDL.h>

#include <stdexcept>
#include <string_view>
#include <thread>

#include "platform/base/log.hpp"
#include "platform/animation/animation_service.hpp"
#include "platform/backends/application.hpp"
#include "platform/audio/audio_service.hpp"
#include "platform/render/render_service.hpp"
#include "platform/ui/ui_input.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

namespace {

// When the mixer file makes load() throw, the cost is one log line and the default mixer: bad
// sound settings do not keep the game from starting.
AudioMixer gameMixer(const Runtime& runtime) {
    try {
        return AudioMixer::load(runtime.assetsDir() / "audio" / "mixer.json");
    } catch (const std::exception& e) {
        Log::error(std::string("audio/mixer.json not used: ") + e.what());
        return AudioMixer();
    }
}

void installDesktop(Runtime& runtime, const DesktopOptions& options) {
    // The hints come first: SDL reads the vsync hint when the renderer is made and the scale
    // quality when a texture is made.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_TIMER) != 0)
        throw std::runtime_error(std::string("no window: ") + SDL_GetError());
    // Without a display SDL falls back to a driver that draws nowhere; the game would run
    // unseen. Such a driver is used only when SDL_VIDEODRIVER asks for it.
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // The hint may be a comma-separated list, so the driver is searched for inside it: "x11,dummy"
    // allows "dummy", while no hint at all allows none of the three.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((driver == "offscreen" || driver == "dummy" || driver == "evdev") &&
        (asked == nullptr || std::string_view(asked).find(driver) == std::string_view::npos)) {
        // SDL counts subsystem starts, so the same flags are given back before the throw.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_TIMER);
        throw std::runtime_error(
            "no display: the game window needs a desktop session (DISPLAY or WAYLAND_DISPLAY); "
            "--headless runs without one");
    }
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (window == nullptr) throw std::runtime_error(std::string("no window: ") + SDL_GetError());
    // An accelerated renderer with vsync is tried first. The software fallback asks for no vsync,
    // and runDesktopGame then paces the frames itself; both need target textures.
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) throw std::runtime_error(std::string("no renderer: ") + SDL_GetError());
    // The stage keeps its aspect at any window size; pointer events arrive in stage pixels.
    SDL_RenderSetLogicalSize(renderer, options.width, options.height);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // The screen gets the same numbers as the logical size above, so stage coordinates stay the
    // same when the window is resized.
    runtime.screen() = Screen{options.width, options.height};
    runtime.addService(RenderService::desktop(window, renderer, options.width, options.height));
    runtime.addService(std::make_unique<UiInput>());
    runtime.addService(std::make_unique<AnimationService>());
    runtime.addService(AudioService::open(AudioService::Output::Device, gameMixer(runtime)));
    // Full screen is entered after the window exists, the same way F11 enters it.
    Application::attachWindow(window, options.fullscreen);
}

struct LoopState {
    bool closed = false;
};

// SDL calls a watch as an event is added to the queue, so a close is noticed whichever code
// empties the queue. The return value of a watch is ignored.
int watchWindow(void* data, SDL_Event* e) {
    auto* state = static_cast<LoopState*>(data);
    if (e->type == SDL_QUIT || (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_CLOSE))
        state->closed = true;
    return 0;
}

}  // namespace

void installPresentation(Runtime& runtime, PresentationBackend backend, const DesktopOptions& options) {
    if (backend == PresentationBackend::Desktop) {
        installDesktop(runtime, options);
        return;
    }
    // The size comes from the runtime's screen, which must be set before this call; the options
    // are not read here.
    runtime.addService(RenderService::headless(runtime.screen().width, runtime.screen().height));
    runtime.addService(std::make_unique<UiInput>());
    runtime.addService(std::make_unique<AnimationService>());
    runtime.addService(AudioService::open(AudioService::Output::Loopback, gameMixer(runtime)));
}

int runDesktopGame(Runtime& runtime, const DesktopOptions& options) {
    // A render service without a window does not count as a desktop presentation.
    if (const RenderService* installed = runtime.service<RenderService>();
        installed == nullptr || installed->window() == nullptr)
        installPresentation(runtime, PresentationBackend::Desktop, options);
    RenderService& render = runtime.requireService<RenderService>("no window to draw in");
    SDL_Window* window = render.window();
    if (!options.screenshot.empty())
        render.requestScreenshot(options.screenshot, std::max(1L, options.frames));

    SDL_RendererInfo info;
    SDL_GetRendererInfo(render.device().sdl(), &info);
    // The flags tell what the renderer really got, which may differ from what was asked for.
    const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode;
    // The display index is -1 on failure, so it is raised to 0. A refresh rate of 0 means SDL does
    // not know it, and 60 is taken.
    const int refresh =
        SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode) == 0 &&
                mode.refresh_rate > 0
            ? mode.refresh_rate
            : 60;

    LoopState state;
    SDL_AddEventWatch(watchWindow, &state);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 previous = SDL_GetPerformanceCounter();
    long frames = 0;
    while (!state.closed && !runtime.quitRequested()) {
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0) {
            // Nothing to show: wait for the window to come back instead of spinning.
            SDL_WaitEventTimeout(nullptr, 100);
            if (!runtime.hasInputSource()) {
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                }
            }
            // Restarting the count here keeps the minimised time out of the next frame's step.
            previous = SDL_GetPerformanceCounter();
            continue;
        }
        // Polling also pumps the window system's events. Without an input source the loop does it,
        // or a close would not reach watchWindow.
        if (!runtime.hasInputSource()) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // The game advances by the real time passed, whatever the refresh rate.
        const auto dt = static_cast<float>(static_cast<double>(now - previous) / frequency);
        previous = now;
        // A long stall does not become one huge step: after 2 seconds away the game moves on by
        // 0.25.
        runtime.frame(std::clamp(dt, 0.0f, 0.25f));
        ++frames;
        // F11 and Alt+Enter switch full screen between frames, so that the next frame's
        // picture and pointer use the new size.
        const Input& in = runtime.input();
        const bool alt = in.keyHeld("left alt") || in.keyHeld("right alt");
        if (in.keyPressed("f11") || (alt && (in.keyPressed("return") || in.keyPressed("keypad enter"))))
            Application::setFullscreen(!Application::fullscreen());
        if (options.frames > 0 && frames >= options.frames) break;
        // Without vsync the loop sleeps off the rest of the refresh period. At 60 Hz a frame that
        // took 5 ms leaves 11.67 ms, cut to 11 whole milliseconds; a rest of 1 ms or less is not
        // slept.
        if (!vsync) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
            const double wait = 1.0 / refresh - spent;
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
    SDL_DelEventWatch(watchWindow, &state);
    // A run that was asked for a picture and ended too soon reports failure through its exit code.
    if (!options.screenshot.empty() && !render.screenshotWritten()) {
        Log::error("screenshot not written: the game ended before frame " +
                   std::to_string(std::max(1L, options.frames)));
        return 1;
    }
    return 0;
}

}  // namespace crease
