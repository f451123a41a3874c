/*
 * Turns presses and releases from input sources into held state, which lasts across frames, and
 * pressed flags, which last until beginFrame() or a consume call. Buttons and keys are kept in
 * parallel arrays indexed by a name's position, and a name joins them when a writer first uses it.
 * A source calls beginFrame() before its writers, or the frame's new presses would be wiped.
 * Touches are stored as given, and one finger at a time is also fed through the pointer writers.
 */
#include "platform/input/input.hpp"

namespace crease {

Input::Input() {
    for (const char* b : {"Left", "Right", "Up", "Down"}) buttons_.id(b);
    for (const char* k : {"r", "space", "escape"}) keys_.id(k);
}

int Input::Named::find(std::string_view name) const {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    // Readers get -1 for a name not yet registered and report it as not pressed, without adding
    // it.
    return -1;
}

int Input::Named::id(std::string_view name) {
    int i = find(name);
    if (i >= 0) return i;
    names.emplace_back(name);
    held.push_back(0);
    pressed.push_back(0);
    return static_cast<int>(names.size() - 1);
}

bool Input::buttonPressed(std::string_view name) const {
    int i = buttons_.find(name);
    return i >= 0 && buttons_.pressed[i];
}
bool Input::buttonHeld(std::string_view name) const {
    int i = buttons_.find(name);
    return i >= 0 && buttons_.held[i];
}
bool Input::keyPressed(std::string_view name) const {
    int i = keys_.find(name);
    return i >= 0 && keys_.pressed[i];
}
bool Input::keyHeld(std::string_view name) const {
    int i = keys_.find(name);
    return i >= 0 && keys_.held[i];
}

std::string_view Input::anyKeyPressed() const {
    // Registration order decides, not the order of pressing: with "r" and "space" both pressed,
    // "r" is returned. The view points into names, so copy it before a new key can be registered.
    for (std::size_t i = 0; i < keys_.names.size(); ++i)
        if (keys_.pressed[i]) return keys_.names[i];
    return {};
}

void Input::beginFrame() {
    touches_.clear();
    pointerPressed_ = pointerReleased_ = focusLost_ = undoRequested_ = false;
    for (auto& p : buttons_.pressed) p = 0;
    for (auto& p : keys_.pressed) p = 0;
}

void Input::pressPointer() {
    if (!pointerHeld_) {
        pointerPressed_ = true;
        // Uses are cleared only by a fresh press, so they can still be read in the frame of the
        // release and after it.
        pointerUses_ = 0;
    }
    pointerHeld_ = true;
}

void Input::releasePointer() {
    if (pointerHeld_) pointerReleased_ = true;
    pointerHeld_ = false;
}

void Input::pressButton(std::string_view name) {
    int i = buttons_.id(name);
    // A repeated press while the button is held raises no second pressed flag.
    if (!buttons_.held[i]) buttons_.pressed[i] = 1;
    buttons_.held[i] = 1;
}
void Input::releaseButton(std::string_view name) { buttons_.held[buttons_.id(name)] = 0; }

void Input::setKey(std::string_view name, bool down) {
    int i = keys_.id(name);
    if (down && !keys_.held[i]) keys_.pressed[i] = 1;
    keys_.held[i] = down ? 1 : 0;
}

void Input::pressKey(std::string_view name) {
    setKey(name, true);
    // Targets go straight to setKey() or pressButton(), so aliases are followed one step only and
    // two keys aliased to each other cannot loop.
    for (const KeyAlias& a : aliases_) {
        if (a.key != name) continue;
        if (a.button)
            pressButton(a.target);
        else
            setKey(a.target, true);
    }
}
void Input::releaseKey(std::string_view name) {
    setKey(name, false);
    for (const KeyAlias& a : aliases_) {
        if (a.key != name) continue;
        if (a.button)
            releaseButton(a.target);
        else
            setKey(a.target, false);
    }
}

void Input::consumeButton(std::string_view name) {
    if (int i = buttons_.find(name); i >= 0) buttons_.pressed[i] = 0;
}
void Input::consumeKey(std::string_view name) {
    if (int i = keys_.find(name); i >= 0) keys_.pressed[i] = 0;
}

void Input::consumeAll() {
    touches_.clear();
    pointerPressed_ = pointerReleased_ = false;
    if (pointerHeld_) usePointer(PointerUse::Control);
    for (auto& p : buttons_.pressed) p = 0;
    for (auto& p : keys_.pressed) p = 0;
}

void Input::addTouch(const Touch& touch) {
    touches_.push_back(touch);
    if (touch.phase == TouchPhase::Began && pointerFinger_ < 0) {
        pointerFinger_ = touch.fingerId;
        movePointer(touch.position);
        pressPointer();
    } else if (touch.fingerId == pointerFinger_) {
        // Moving before releasing leaves the pointer where the finger lifted. Another finger
        // already down does not take over; the next Began does.
        movePointer(touch.position);
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            releasePointer();
            pointerFinger_ = -1;
        }
    }
}

}  // namespace crease
