#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/math_types.hpp"

namespace crease {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// What a press of the primary pointer has been used for besides aiming.
enum class PointerUse : std::uint8_t {
    Control,  // it began on a user-interface control
    Fold,     // it started a fold
    Pick,     // it lifts the slime with a picking mole
};

// A second key the player chose for an action: pressing it also presses the action's named
// button ("Left") or key ("r"), and letting go lets go of it.
struct KeyAlias {
    std::string key;
    std::string target;
    bool button = false;  // target names a button, else a key
    bool operator==(const KeyAlias&) const = default;
};

struct Touch {
    int fingerId = 0;
    Vec2 position;  // screen pixels, y up
    TouchPhase phase = TouchPhase::Began;
};

// What the player did this frame: touches, the primary pointer, named buttons and keys.
// Input sources write it once per frame; components only read it. Positions are in window
// pixels with y growing upwards. The first finger also drives the primary pointer, so that
// every stage can be played by touch alone.
class Input {
public:
    Input();

    // Readers.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    bool pointerPressed() const { return pointerPressed_; }
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerReleased() const { return pointerReleased_; }
    Vec2 pointerPosition() const { return pointerPosition_; }
    // The uses of the latest press, kept until the next press begins.
    bool pointerUsedFor(PointerUse use) const { return (pointerUses_ & bit(use)) != 0; }
    bool pointerUsed() const { return pointerUses_ != 0; }
    void usePointer(PointerUse use) { pointerUses_ |= bit(use); }
    // The game's window lost the focus this frame.
    bool focusLost() const { return focusLost_; }
    // Named buttons "Left", "Right", "Up", "Down".
    bool buttonPressed(std::string_view name) const;
    bool buttonHeld(std::string_view name) const;
    // Keys by lower-case name: "r", "space", "escape", ...
    bool keyPressed(std::string_view name) const;
    bool keyHeld(std::string_view name) const;
    // The first key pressed this frame (and not consumed), or empty.
    std::string_view anyKeyPressed() const;
    bool cursorVisible() const { return cursorVisible_; }
    const std::vector<KeyAlias>& keyAliases() const { return aliases_; }
    void setKeyAliases(std::vector<KeyAlias> aliases) { aliases_ = std::move(aliases); }
    // Every key pressed this frame, by name (for recording a run).
    template <class F>
    void forEachKeyPressed(F f) const {
        for (std::size_t i = 0; i < keys_.names.size(); ++i)
            if (keys_.pressed[i]) f(std::string_view(keys_.names[i]));
    }
    // The player asked to take the last fold back this frame.
    bool undoRequested() const { return undoRequested_; }
    void requestUndo() { undoRequested_ = true; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }

    // Writers, for input sources.
    void beginFrame();
    void movePointer(Vec2 position) { pointerPosition_ = position; }
    void pressPointer();
    void releasePointer();
    void loseFocus() { focusLost_ = true; }
    void pressButton(std::string_view name);
    void releaseButton(std::string_view name);
    void pressKey(std::string_view name);
    void releaseKey(std::string_view name);
    // A touch of this frame; the first finger down also moves, presses and releases the pointer.
    void addTouch(const Touch& touch);
    // A press the user interface has used: nothing after it sees it this frame (held stays).
    void consumeButton(std::string_view name);
    void consumeKey(std::string_view name);
    // Everything of this frame, for a full-screen video that takes it: presses, releases and
    // touches are gone, and the press still held is marked as a control's, so that nothing
    // behind the video folds, aims or clicks with it.
    void consumeAll();

private:
    static std::uint8_t bit(PointerUse use) {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(use));
    }

    struct Named {
        std::vector<std::string> names;
        std::vector<char> held, pressed;
        int id(std::string_view name);
        int find(std::string_view name) const;
    };

    void setKey(std::string_view name, bool down);

    std::vector<KeyAlias> aliases_;
    std::vector<Touch> touches_;
    int pointerFinger_ = -1;
    bool pointerPressed_ = false, pointerHeld_ = false, pointerReleased_ = false;
    Vec2 pointerPosition_;
    std::uint8_t pointerUses_ = 0;
    bool focusLost_ = false;
    Named buttons_, keys_;
    bool cursorVisible_ = true;
    bool undoRequested_ = false;
};

// Fills the input service at the start of every frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    // `frame` counts the frames of the run from 0.
    virtual void poll(Input& input, long frame) = 0;
    // The real duration of frame `frame`: a recorded run gives its own, others keep `given`.
    virtual float frameTime(long /*frame*/, float given) { return given; }
};

}  // namespace crease
