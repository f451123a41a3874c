/*
 * Opens the game in a real SDL window and checks that the pointer and the stage agree through
 * changes of window mode, window size and picture quality. The fixture builds a runtime, gives it
 * the desktop presentation and SDL input, and loads scene 0. The tests change the window, then
 * call settle() so that the change can reach the game before they measure. The last test puts key
 * events in SDL's queue and lets the desktop loop toggle the mode itself.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/physics/physics_world.hpp"
#include "platform/backends/application.hpp"
#include "platform/backends/presentation.hpp"
#include "platform/render/render_service.hpp"
#include "platform/base/process_state.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/backends/sdl_input_source.hpp"

namespace crease::test {
namespace {

// The game's real window, where a display is there (run the tests under xvfb-run to include
// these): the pointer lands on the stage pixel under it in every window mode.
class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves the test body out, but TearDown still runs, with the window and
        // renderer still null.
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
        ProcessState::resetAll();
        runtime = std::make_unique<Runtime>(CREASE_SOURCE_ASSETS, BuildList::load(CREASE_SOURCE_ASSETS));
        installPhysics(*runtime);
        DesktopOptions options;
        options.fullscreen = true;
        try {
            installPresentation(*runtime, PresentationBackend::Desktop, options);
        } catch (const std::runtime_error& e) {
            GTEST_SKIP() << e.what();
        }
        window = Runtime::current().requireService<RenderService>().window();
        renderer = SDL_GetRenderer(window);
        runtime->setInputSource(std::make_unique<SdlInputSource>());
        ASSERT_TRUE(runtime->loadSceneNow(0));
        settle();
    }
    // The runtime goes first, then Application lets go of the window, and the renderer is
    // destroyed before the window it belongs to.
    void TearDown() override {
        runtime.reset();
        Application::detachWindow();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    // Waits at least 200 ms of real time (20 times 10 ms) for the window system to answer, while
    // the game advances by fixed steps of 1/60 s.
    void settle() {
        for (int i = 0; i < 20; ++i) {
            SDL_Delay(10);
            runtime->frame(1.0f / 60.0f);
        }
    }
    // Puts the system pointer over this stage pixel (y down) and returns where the game sees it.
    Vec2 pointAt(float x, float y) {
        int wx = 0, wy = 0;
        // SDL converts with the renderer's current scale and offset, so the same stage point gives
        // another window point after a resize.
        SDL_RenderLogicalToWindow(renderer, x, y, &wx, &wy);
        SDL_WarpMouseInWindow(window, wx, wy);
        settle();
        return runtime->input().pointerPosition();
    }
    void expectPointerMapped(const std::string& mode) {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        for (const Vec2 stage : {Vec2{640, 360}, Vec2{200, 120}, Vec2{1100, 650}}) {
            const Vec2 seen = pointAt(stage.x, stage.y);
            EXPECT_NEAR(seen.x, stage.x, 2)
                << mode << " window " << w << "x" << h << " drawable " << pw << "x" << ph;
            // The game's y grows upwards on a stage 720 high, so stage y 120 must be seen as 600.
            // The tolerance of 2 absorbs the rounding to whole window coordinates.
            EXPECT_NEAR(seen.y, 720 - stage.y, 2)
                << mode << " window " << w << "x" << h << " drawable " << pw << "x" << ph;
        }
    }

    std::unique_ptr<Runtime> runtime;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};

TEST_F(DesktopWindow, PointerFollowsTheDrawableInEveryMode) {
    expectPointerMapped("full screen at start");
    Application::setFullscreen(false);
    settle();
    expectPointerMapped("window");
    SDL_SetWindowSize(window, 900, 700);
    settle();
    expectPointerMapped("resized window");
    Application::setFullscreen(true);
    settle();
    EXPECT_TRUE(Application::fullscreen());
    expectPointerMapped("full screen again");
}

TEST_F(DesktopWindow, HalfQualityKeepsTheDisplayTheWindowModeAndThePointer) {
    const DisplayMode own = Application::currentResolution();
    Application::setResolution(own.width / 2, own.height / 2, true);
    settle();
    EXPECT_EQ(Runtime::current().requireService<RenderService>().pictureScale(), 0.5f);
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetCurrentDisplayMode(0, &mode), 0);
    EXPECT_EQ(mode.w, own.width) << "the display keeps its own mode";
    EXPECT_TRUE(Application::fullscreen());
    expectPointerMapped("half quality, full screen");
    Application::setFullscreen(false);
    settle();
    EXPECT_FALSE(Application::fullscreen()) << "the window mode stays the player's";
    expectPointerMapped("half quality, window");
}

}  // namespace
}  // namespace crease::test

namespace crease::test {
namespace {

// Scancode, modifiers and window id stay zero, so Alt has to arrive as a key press of its own.
void pushKey(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    SDL_PushEvent(&e);
}

TEST_F(DesktopWindow, F11AndAltEnterToggleFullScreenWithoutPressingTheMenu) {
    DesktopOptions run;
    // The frame limit makes the game loop return, so the window can be examined between key
    // presses.
    run.frames = 5;
    ASSERT_TRUE(Application::fullscreen());
    pushKey(SDLK_F11, true);
    pushKey(SDLK_F11, false);
    EXPECT_EQ(runDesktopGame(*runtime, run), 0);
    settle();
    EXPECT_FALSE(Application::fullscreen());
    // SDL's desktop full screen flag includes this bit, so both kinds of full screen are ruled
    // out.
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    // Alt is released after the run, so it is still down when Return arrives.
    pushKey(SDLK_LALT, true);
    pushKey(SDLK_RETURN, true);
    pushKey(SDLK_RETURN, false);
    EXPECT_EQ(runDesktopGame(*runtime, run), 0);
    pushKey(SDLK_LALT, false);
    settle();
    EXPECT_TRUE(Application::fullscreen());
    EXPECT_EQ(runtime->activeSceneName(), "MainMenu") << "Alt+Enter does not press the focused Continue";
    expectPointerMapped("full screen by Alt+Enter");
}

}  // namespace
}  // namespace crease::test
