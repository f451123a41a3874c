/*
 * Each poll drains SDL's event queue through handle, which passes keys and mouse events to Input
 * at once but only records what fingers do; flushTouches then reports the fingers from that
 * record. Arrow keys, WASD, d-pads and left sticks keep separate bits, which updateButtons merges
 * into four named buttons, sending Input only the changes. Positions are flipped on the way from
 * SDL's y down to y up. Events that handle does not consume go on to other_, if it is set.
 */
#include "platform/backends/sdl_input_source.hpp"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>

#include "platform/objects/runtime.hpp"

namespace crease {
namespace {

// The order must match the bits below: updateButtons reads bit b for kButtons[b], so kUp = 4,
// which is bit 2, goes with "Up".
constexpr const char* kButtons[4] = {"Left", "Right", "Up", "Down"};
constexpr std::uint8_t kLeft = 1, kRight = 2, kUp = 4, kDown = 8;
// Left arrow and A are two sources of one button; they are told apart so that letting go of
// one while the other is down keeps the button held.
constexpr int kWasdShift = 4;
// The stick presses a button past half way and lets go below a third, so that a stick resting
// near the threshold does not chatter.
constexpr Sint16 kStickPress = 16384, kStickRelease = 10922;

std::uint8_t arrowBit(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT:
            return kLeft;
        case SDLK_RIGHT:
            return kRight;
        case SDLK_UP:
            return kUp;
        case SDLK_DOWN:
            return kDown;
        default:
            return 0;
    }
}

std::uint8_t wasdBit(SDL_Keycode k) {
    switch (k) {
        case SDLK_a:
            return kLeft;
        case SDLK_d:
            return kRight;
        case SDLK_w:
            return kUp;
        case SDLK_s:
            return kDown;
        default:
            return 0;
    }
}

// Zero means the button is not a direction, and handle then reports it as a named key instead.
std::uint8_t dpadBit(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return kLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return kRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return kUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return kDown;
        default:
            return 0;
    }
}

// Updates one axis's two direction bits and leaves the others as they were. Between the two
// thresholds neither test holds, so the bit keeps its state: -20000 sets the negative bit, easing
// back to -12000 keeps it, and -10000 clears it. A jump straight to 20000 clears the negative bit
// and sets the positive one in the same call.
std::uint8_t stickBits(std::uint8_t bits, std::uint8_t negative, std::uint8_t positive, Sint16 value) {
    auto set = [&](std::uint8_t bit, bool beyond, bool within) {
        if (beyond) bits |= bit;
        if (within) bits &= static_cast<std::uint8_t>(~bit);
    };
    set(negative, value <= -kStickPress, value > -kStickRelease);
    set(positive, value >= kStickPress, value < kStickRelease);
    return bits;
}

constexpr std::size_t kKeyNameSize = 64;

// The lower-case SDL name of a key, written without allocating; its length, 0 for none.
std::size_t keyName(SDL_Keycode key, char (&name)[kKeyNameSize]) {
    const char* sdlName = SDL_GetKeyName(key);
    std::size_t n = 0;
    // Stops after 63 characters and writes no terminator, so callers must use the returned length
    // and not treat the buffer as a C string.
    for (; sdlName[n] != '\0' && n + 1 < kKeyNameSize; ++n)
        name[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(sdlName[n])));
    return n;
}

}  // namespace

// Accepts a name only in the spelling that pressKey will be given. An embedded null is refused
// because the C strings passed to SDL would end there and match a shorter name.
bool SdlInputSource::isKeyName(std::string_view name) {
    if (name.empty() || name.size() >= kKeyNameSize || name.find('\0') != std::string_view::npos)
        return false;
    // A gamepad's buttons: "gamepad a", "gamepad y", ...
    if (constexpr std::string_view pad = "gamepad "; name.rfind(pad, 0) == 0) {
        const std::string button(name.substr(pad.size()));
        return SDL_GameControllerGetButtonFromString(button.c_str()) != SDL_CONTROLLER_BUTTON_INVALID;
    }
    const SDL_Keycode key = SDL_GetKeyFromName(std::string(name).c_str());
    if (key == SDLK_UNKNOWN) return false;
    char canonical[kKeyNameSize];
    // SDL's lookup ignores case, so the key is turned back into its lower-case name and compared:
    // "a" passes, while "A" finds the same key but fails here.
    return std::string_view(canonical, keyName(key, canonical)) == name;
}

SdlInputSource::SdlInputSource(SDL_Window* window) : window_(window) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
        throw std::runtime_error(std::string("SDL input cannot start: ") + SDL_GetError());
}

SdlInputSource::~SdlInputSource() {
    // Controllers are closed while their subsystem is still running. A pad can have a null
    // controller if its events came without a successful open.
    for (const Pad& p : pads_)
        if (p.controller != nullptr) SDL_GameControllerClose(p.controller);
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

// The frame number is not used, since events are live. Touches are flushed only after the queue is
// empty, so several motions of a finger within one poll become a single touch at its last
// position.
void SdlInputSource::poll(Input& input, long) {
    int want = input.cursorVisible() ? SDL_ENABLE : SDL_DISABLE;
    if (want != cursorShown_) {
        SDL_ShowCursor(want);
        cursorShown_ = want;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) handle(e, input);
    flushTouches(input);
}

// Converts SDL's top-left origin to y up. With a height of 600, a pixel y of 100 becomes 500, and
// a normalised y of 0.25 becomes 450. Without a window the size comes from the runtime's screen;
// with neither, it stays 0 by 0.
Vec2 SdlInputSource::toWindow(float x, float y, bool normalized) const {
    int w = 0, h = 0;
    if (window_ != nullptr) {
        SDL_GetWindowSize(window_, &w, &h);
    } else if (Runtime::exists()) {
        w = Runtime::current().screen().width;
        h = Runtime::current().screen().height;
    }
    if (normalized) return {x * static_cast<float>(w), (1.0f - y) * static_cast<float>(h)};
    return {x, static_cast<float>(h) - y};
}

Vec2 SdlInputSource::touchPosition(const SDL_TouchFingerEvent& t) const {
    // Touches come normalised to the whole window; where a renderer letterboxes the stage,
    // the bars are not part of it, so map through the renderer's logical size.
    SDL_Window* window = SDL_GetWindowFromID(t.windowID);
    SDL_Renderer* renderer = window ? SDL_GetRenderer(window) : nullptr;
    int logicalW = 0, logicalH = 0;
    if (renderer != nullptr) SDL_RenderGetLogicalSize(renderer, &logicalW, &logicalH);
    if (renderer == nullptr || logicalW <= 0 || logicalH <= 0) return toWindow(t.x, t.y, true);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    float lx = 0, ly = 0;
    // For example, a 200 by 200 stage in a 1000 by 500 window is scaled by 2.5 with bars of 250 on
    // both sides. A touch at (0.5, 0.25) is window point (500, 125), logical (100, 50), and is
    // returned as (100, 150).
    SDL_RenderWindowToLogical(renderer, static_cast<int>(t.x * static_cast<float>(w)),
                              static_cast<int>(t.y * static_cast<float>(h)), &lx, &ly);
    return {lx, static_cast<float>(logicalH) - ly};
}

// Fingers that have ended or been cancelled are skipped, as they may still be waiting for their
// last report while SDL reuses their finger id for a new touch. The pointer is good only until
// fingers_ next changes.
SdlInputSource::Finger* SdlInputSource::findFinger(SDL_TouchID device, SDL_FingerID finger) {
    for (Finger& f : fingers_)
        if (f.device == device && f.finger == finger && !f.ended && !f.canceled) return &f;
    return nullptr;
}

// Finds the pad by joystick instance id, or adds one with no controller and nothing held. Adding
// or erasing a pad can invalidate the returned reference, so don't keep it.
SdlInputSource::Pad& SdlInputSource::pad(SDL_JoystickID id) {
    for (Pad& p : pads_)
        if (p.id == id) return p;
    pads_.push_back({id, nullptr, 0, 0});
    return pads_.back();
}

void SdlInputSource::openController(int deviceIndex) {
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (gc == nullptr) return;
    Pad& p = pad(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc)));
    // Opening a controller that is already open only raises SDL's reference count, so the extra
    // reference is given back and the pad keeps the one it has.
    if (p.controller != nullptr)
        SDL_GameControllerClose(gc);
    else
        p.controller = gc;
}

void SdlInputSource::controllerKey(const SDL_ControllerButtonEvent& e, Input& input) {
    const char* sdlName =
        SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.button));
    if (sdlName == nullptr) return;
    char name[64] = "gamepad ";
    // Writing starts after the 8 characters of the prefix, giving names such as "gamepad a", the
    // form isKeyName checks for.
    std::size_t n = 8;
    for (; *sdlName != '\0' && n + 1 < sizeof name; ++sdlName, ++n)
        name[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(*sdlName)));
    if (e.type == SDL_CONTROLLERBUTTONDOWN)
        input.pressKey(std::string_view(name, n));
    else
        input.releaseKey(std::string_view(name, n));
}

void SdlInputSource::updateButtons(Input& input) {
    // The WASD bits are shifted down onto the arrow bits, and only the low four bits are read
    // below. With left arrow and A both down keyButtons_ is 0x11; releasing the arrow leaves 0x10,
    // which still yields bit 0, so "Left" stays held.
    std::uint8_t bits = static_cast<std::uint8_t>(keyButtons_ | (keyButtons_ >> kWasdShift));
    for (const Pad& p : pads_) bits |= p.dpad | p.stick;
    for (int b = 0; b < 4; ++b) {
        bool now = (bits >> b) & 1;
        // held_ is what Input was last told. Without this check, a second source of a held
        // direction would press it again, and every stick motion would repeat it.
        if (now == held_[b]) continue;
        held_[b] = now;
        if (now)
            input.pressButton(kButtons[b]);
        else
            input.releaseButton(kButtons[b]);
    }
}

// Cases that return consume the event; those that break also let other_ see it.
void SdlInputSource::handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped so that a held key counts as one press.
            if (e.key.repeat != 0) return;
            bool down = e.type == SDL_KEYDOWN;
            SDL_Keycode k = e.key.keysym.sym;
            char name[kKeyNameSize];
            std::size_t n = keyName(k, name);
            if (n > 0) {
                std::string_view key(name, n);
                if (down)
                    input.pressKey(key);
                else
                    input.releaseKey(key);
            }
            // The key was already reported by name, so A both presses the key "a" and drives the
            // "Left" button.
            std::uint8_t bits = static_cast<std::uint8_t>(arrowBit(k) | (wasdBit(k) << kWasdShift));
            if (bits == 0) return;
            keyButtons_ = down ? (keyButtons_ | bits) : (keyButtons_ & static_cast<std::uint8_t>(~bits));
            updateButtons(input);
            return;
        }
        case SDL_MOUSEMOTION:
            // Touches reach the pointer through the touch events themselves.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            input.movePointer(
                toWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), false));
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            // The pointer moves first so that the press or release happens where the click was,
            // even if no motion event came before it.
            input.movePointer(
                toWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y), false));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input.pressPointer();
            else
                input.releasePointer();
            return;
        case SDL_FINGERDOWN: {
            int id = 0;
            // Takes the lowest id not in use: with 0 and 2 taken, the new finger gets 1. A lifted
            // finger holds its id until flushTouches has reported its end.
            while (
                std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
                ++id;
            fingers_.push_back({e.tfinger.touchId, e.tfinger.fingerId, id, touchPosition(e.tfinger), true,
                                false, false, false});
            return;
        }
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // A finger that is not tracked, such as one cancelled by a loss of focus, is ignored
            // until it lands again.
            if (Finger* f = findFinger(e.tfinger.touchId, e.tfinger.fingerId)) {
                f->position = touchPosition(e.tfinger);
                if (e.type == SDL_FINGERUP)
                    f->ended = true;
                else
                    f->moved = true;
            }
            return;
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index, while in the removal event below it is an instance
            // id, the key that pads_ uses.
            openController(e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = std::find_if(pads_.begin(), pads_.end(),
                                   [&](const Pad& p) { return p.id == e.cdevice.which; });
            if (it == pads_.end()) return;
            if (it->controller != nullptr) SDL_GameControllerClose(it->controller);
            pads_.erase(it);
            // The erased pad's bits are gone from the merge, so directions that only it was
            // holding are released now.
            updateButtons(input);
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            std::uint8_t bit = dpadBit(e.cbutton.button);
            if (bit == 0) {
                controllerKey(e.cbutton, input);
                return;
            }
            Pad& p = pad(e.cbutton.which);
            p.dpad = e.type == SDL_CONTROLLERBUTTONDOWN ? (p.dpad | bit)
                                                        : (p.dpad & static_cast<std::uint8_t>(~bit));
            updateButtons(input);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad& p = pad(e.caxis.which);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                p.stick = stickBits(p.stick, kLeft, kRight, e.caxis.value);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                p.stick = stickBits(p.stick, kUp, kDown, e.caxis.value);  // SDL's y grows downwards
            else
                return;
            updateButtons(input);
            return;
        }
        case SDL_WINDOWEVENT:
            // A window that loses focus will not hear the fingers lift.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The fingers are only marked here; flushTouches at the end of this poll reports
                // them as cancelled and drops them.
                for (Finger& f : fingers_) f.canceled = true;
                input.loseFocus();
            }
            break;
        case SDL_QUIT:
            if (Runtime::exists()) Runtime::current().requestQuit();
            break;
        default:
            break;
    }
    if (other_) other_(e);
}

void SdlInputSource::flushTouches(Input& input) {
    // One touch per finger per frame. A finger that lifts in the frame it landed reports Began
    // now and Ended on the next frame, so that every touch shows its start.
    for (Finger& f : fingers_) {
        // The order of the tests is the priority. Began wins but clears only itself and the moved
        // flag, so a lift or cancel in the same poll is reported by the next one. A finger that
        // lands and moves at once reports Began at its latest position.
        TouchPhase phase = f.began      ? TouchPhase::Began
                           : f.canceled ? TouchPhase::Canceled
                           : f.ended    ? TouchPhase::Ended
                           : f.moved    ? TouchPhase::Moved
                                        : TouchPhase::Stationary;
        input.addTouch({f.id, f.position, phase});
        f.began = false;
        f.moved = false;
        // An id of -1 marks the finger for removal after the loop, since erasing inside it would
        // invalidate the iteration.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) f.id = -1;
    }
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.id < 0; }),
                   fingers_.end());
}

}  // namespace crease
