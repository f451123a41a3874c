#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/input/input.hpp"

namespace crease {

// Fills the input service from SDL events: the mouse is the primary pointer; touches get small
// finger ids 0, 1, 2 ... (the lowest free one) and one phase per finger per frame; the named
// buttons "Left", "Right", "Up", "Down" come from the arrow keys, W A S D and every game
// controller's d-pad and left stick, controllers plugged in while running included; keys are
// named by their lower-case SDL names ("r", "space", "escape"), a controller's other buttons
// by "gamepad " and theirs ("gamepad a", "gamepad b", "gamepad start"). Positions are window
// pixels with y growing upwards. It reports the window losing the focus, and shows or hides the
// system cursor as Input asks.
class SdlInputSource final : public InputSource {
public:
    // `window` gives the size that turns event positions into window pixels; without one the
    // runtime's screen size is used.
    explicit SdlInputSource(SDL_Window* window = nullptr);
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // Events that are not input (window, quit, ...) are passed on here. A quit event also asks
    // the runtime to quit.
    void setOtherEvents(std::function<void(const SDL_Event&)> handler) { other_ = std::move(handler); }

    void poll(Input& input, long frame) override;

    // Whether a key of some keyboard has this name as this source gives it ("r", "space").
    // Needs no SDL start-up.
    static bool isKeyName(std::string_view name);

private:
    struct Finger {
        SDL_TouchID device;
        SDL_FingerID finger;
        int id;
        Vec2 position;
        bool began, moved, ended, canceled;
    };
    struct Pad {
        SDL_JoystickID id;
        SDL_GameController* controller;
        std::uint8_t dpad, stick;
    };

    void handle(const SDL_Event& e, Input& input);
    void flushTouches(Input& input);
    Vec2 toWindow(float x, float y, bool normalized) const;
    Vec2 touchPosition(const SDL_TouchFingerEvent& touch) const;
    Finger* findFinger(SDL_TouchID device, SDL_FingerID finger);
    Pad& pad(SDL_JoystickID id);
    void openController(int deviceIndex);
    void updateButtons(Input& input);
    void controllerKey(const SDL_ControllerButtonEvent& e, Input& input);

    SDL_Window* window_;
    std::function<void(const SDL_Event&)> other_;
    std::vector<Finger> fingers_;
    std::vector<Pad> pads_;
    std::uint8_t keyButtons_ = 0;
    std::array<bool, 4> held_{};
    int cursorShown_ = -1;
};

}  // namespace crease
