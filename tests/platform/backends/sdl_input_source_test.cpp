/*
 * Checks how queued SDL events turn into the input state a game sees: keys, named buttons, gamepad
 * keys, the pointer, touches, loss of focus and the cursor. Small static helpers each fill in one
 * SDL_Event and push it, and nothing is read until frame() runs the runtime once and hands back
 * its Input. A test therefore queues the events that belong to one frame first, calls frame(),
 * then asserts. Calling frame() inside an assertion also moves time on, so the order of the
 * assertions matters.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "platform/base/process_state.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/backends/sdl_input_source.hpp"

namespace crease::test {
namespace {

// Events are pushed into SDL's queue and read back through the runtime's frame, as the game
// reads them. The runtime's screen is 1280 x 720.
class SdlInput : public ::testing::Test {
protected:
    // SDL's event queue belongs to the process, not to the fixture, so the flush comes last:
    // events left by an earlier test or raised while the source is set up would otherwise arrive
    // in the test's first frame.
    SdlInput() : runtime(CREASE_SOURCE_ASSETS) {
        ProcessState::resetAll();
        auto source = std::make_unique<SdlInputSource>();
        runtime.setInputSource(std::move(source));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        SDL_PushEvent(&e);
    }
    // Coordinates are window pixels counted down from the top, as SDL reports them. Any type other
    // than motion is filled in as a left button event.
    static void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // Here x and y are fractions of the window from 0 to 1, SDL's convention for touch, not pixels
    // as in mouse().
    static void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    // The meaning of what depends on type: an axis for axis motion, otherwise a button. The value
    // is used for an axis only.
    static void pad(Uint32 type, Uint8 what, Sint16 value = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_CONTROLLERAXISMOTION) {
            e.caxis.which = 7;
            e.caxis.axis = what;
            e.caxis.value = value;
        } else {
            e.cbutton.which = 7;
            e.cbutton.button = what;
        }
        SDL_PushEvent(&e);
    }

    // Tests keep the returned reference and read it again after later frames, so it has to stay
    // the same object, showing the newest frame.
    const Input& frame() {
        runtime.frame(0.02f);
        return runtime.input();
    }

    Runtime runtime;
};

TEST_F(SdlInput, KeysArePressedForOneFrameAndHeldUntilReleased) {
    key(SDLK_r, true);
    key(SDLK_SPACE, true);
    const Input& in = frame();
    EXPECT_TRUE(in.keyPressed("r"));
    EXPECT_TRUE(in.keyPressed("space"));
    // This call plays a second frame without new events, so the next line reads through in that
    // the press has lapsed while the hold lasts.
    EXPECT_TRUE(frame().keyHeld("r"));
    EXPECT_FALSE(in.keyPressed("r"));
    key(SDLK_r, false);
    key(SDLK_ESCAPE, true);
    key(SDLK_ESCAPE, false);
    frame();
    EXPECT_FALSE(in.keyHeld("r"));
    EXPECT_TRUE(in.keyPressed("escape")) << "a key tapped within one frame still counts";
    EXPECT_FALSE(in.keyHeld("escape"));
}

TEST_F(SdlInput, NamedButtonsComeFromArrowsWasdDpadAndStick) {
    struct Case {
        const char* button;
        std::function<void(bool)> source;
    };
    // Left appears twice, once from the arrow key and once from the stick. The stick's release
    // value is -5000 rather than 0, so a stick resting slightly off centre must not count as held.
    // SDL's vertical axis grows downwards, hence +30000 for Down.
    const Case cases[] = {
        {"Left", [](bool d) { key(SDLK_LEFT, d); }},
        {"Right", [](bool d) { key(SDLK_d, d); }},
        {"Up",
         [](bool d) {
             pad(d ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_UP);
         }},
        {"Down", [](bool d) { pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTY, d ? 30000 : 0); }},
        {"Left",
         [](bool d) { pad(SDL_CONTROLLERAXISMOTION, SDL_CONTROLLER_AXIS_LEFTX, d ? -30000 : -5000); }},
    };
    for (const Case& c : cases) {
        c.source(true);
        const Input& in = frame();
        EXPECT_TRUE(in.buttonPressed(c.button)) << c.button;
        EXPECT_FALSE(frame().buttonPressed(c.button)) << c.button;
        EXPECT_TRUE(in.buttonHeld(c.button)) << c.button;
        // Each case lets go of its source before the next begins; a button still held would hide
        // the press of a later case with the same name.
        c.source(false);
        EXPECT_FALSE(frame().buttonHeld(c.button)) << c.button;
    }
}

TEST_F(SdlInput, ControllerButtonsBesideTheDpadAreGamepadKeys) {
    pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B);
    const Input& in = frame();
    EXPECT_TRUE(in.keyPressed("gamepad a"));
    EXPECT_TRUE(in.keyPressed("gamepad b"));
    EXPECT_FALSE(in.keyPressed("a")) << "the A button is not the keyboard's A";
    // The keyboard's A does drive Left, so this would fail if the controller's A were taken for
    // that key.
    EXPECT_FALSE(in.buttonPressed("Left"));
    pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    frame();
    EXPECT_FALSE(in.keyHeld("gamepad a"));
    EXPECT_TRUE(in.keyHeld("gamepad b"));
}

TEST_F(SdlInput, TwoSourcesOfOneButtonPressItOnce) {
    key(SDLK_LEFT, true);
    frame();
    key(SDLK_a, true);
    // Left is already held by the arrow key, so a second source joining in is no new press.
    EXPECT_FALSE(frame().buttonPressed("Left"));
    key(SDLK_LEFT, false);
    EXPECT_TRUE(frame().buttonHeld("Left")) << "A still holds it";
    key(SDLK_a, false);
    EXPECT_FALSE(frame().buttonHeld("Left"));
}

TEST_F(SdlInput, MouseIsThePrimaryPointerWithYUp) {
    mouse(SDL_MOUSEMOTION, 100, 20);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    const Input& in = frame();
    EXPECT_TRUE(in.pointerPressed());
    EXPECT_TRUE(in.pointerHeld());
    // The button event carries its own position, which replaces that of the motion before it: y is
    // 720 - 50 = 670, not 720 - 20 = 700.
    EXPECT_EQ(in.pointerPosition(), (Vec2{100, 670}));
    mouse(SDL_MOUSEMOTION, 300, 50);
    frame();
    EXPECT_FALSE(in.pointerPressed());
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), (Vec2{300, 670}));
    mouse(SDL_MOUSEBUTTONUP, 300, 60);
    frame();
    EXPECT_TRUE(in.pointerReleased());
    EXPECT_FALSE(in.pointerHeld());
    mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    mouse(SDL_MOUSEBUTTONUP, 10, 10);
    frame();
    EXPECT_TRUE(in.pointerPressed() && in.pointerReleased()) << "a click within one frame";
    EXPECT_FALSE(frame().pointerReleased());
}

TEST_F(SdlInput, TouchesGetSmallIdsOnePhasePerFrameAndDriveThePointer) {
    finger(SDL_FINGERDOWN, 900, 0.5f, 0.25f);
    const Input& in = frame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].fingerId, 0);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Began);
    // Fractions become pixels with y turned upwards: 0.5 * 1280 = 640 and (1 - 0.25) * 720 = 540.
    EXPECT_EQ(in.touches()[0].position, (Vec2{640, 540}));
    EXPECT_TRUE(in.pointerPressed());

    finger(SDL_FINGERDOWN, 901, 0.1f, 0.1f);
    frame();
    ASSERT_EQ(in.touchCount(), 2);
    // The first finger sent no event in this frame, yet it stays in the list.
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(in.touches()[1].fingerId, 1);
    EXPECT_EQ(in.touches()[1].phase, TouchPhase::Began);

    finger(SDL_FINGERMOTION, 900, 0.5f, 0.5f);
    // Two motions in one frame fold into a single Moved touch at the last position: 0.75 * 1280 =
    // 960 and (1 - 0.5) * 720 = 360.
    finger(SDL_FINGERMOTION, 900, 0.75f, 0.5f);
    frame();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(in.pointerPosition(), (Vec2{960, 360}));

    finger(SDL_FINGERUP, 900, 0.75f, 0.5f);
    frame();
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(in.pointerReleased());

    // The freed id 0 goes to the next finger; one that lifts at once still shows its start.
    finger(SDL_FINGERDOWN, 902, 0.2f, 0.2f);
    finger(SDL_FINGERUP, 902, 0.2f, 0.2f);
    frame();
    ASSERT_EQ(in.touchCount(), 2);
    // Touches are listed in order of arrival, not by id: finger 901 keeps id 1 and moves to the
    // front once 900 is gone, and 902 follows it with the reused id 0.
    EXPECT_EQ(in.touches()[0].fingerId, 1);
    EXPECT_EQ(in.touches()[1].fingerId, 0);
    EXPECT_EQ(in.touches()[1].phase, TouchPhase::Began);
    frame();
    EXPECT_EQ(in.touches()[1].phase, TouchPhase::Ended);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&focus);
    frame();
    // Only finger 901 is left by now, since 902 showed its Ended phase in the frame before. It is
    // cancelled without any event of its own.
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Canceled);
    EXPECT_TRUE(in.focusLost()) << "for this frame only";
    EXPECT_EQ(frame().touchCount(), 0);
    EXPECT_FALSE(in.focusLost());
}

TEST_F(SdlInput, ControllerPluggedInWhileRunningDrivesTheButtons) {
    // The arguments after the type are 6 axes, 15 buttons and no hats. The result is a device
    // index, negative on failure.
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    // This frame lets the source take in the new device before any button changes.
    frame();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_PRESSED);
    // A virtual button's new state turns into events only when the joysticks are updated.
    SDL_JoystickUpdate();
    EXPECT_TRUE(frame().buttonPressed("Right"));
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_RELEASED);
    SDL_JoystickUpdate();
    EXPECT_FALSE(frame().buttonHeld("Right"));
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
}

TEST_F(SdlInput, CursorFollowsInputVisibility) {
    runtime.input().setCursorVisible(false);
    frame();
    // SDL_QUERY reads the cursor's state without changing it; the frame before is what carries the
    // flag over to SDL.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    runtime.input().setCursorVisible(true);
    frame();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

}  // namespace
}  // namespace crease::test
