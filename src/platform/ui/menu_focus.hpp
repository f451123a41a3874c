#pragma once

#include "platform/objects/component.hpp"
#include "platform/ui/button.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

// Marks a menu or an open panel: while it is shown, the keyboard and the gamepad work its
// buttons (those under its object that the pointer could reach). The arrows and the d-pad
// move the focus, Enter, Space and the A button press the focused button, Escape and the B
// button press `back`. The topmost menu on screen has the keys; without one, the arrows stay
// with the stage (they fold the sheet).
class MenuFocus : public Component {
public:
    static void describe(TypeBuilder<MenuFocus>& t);

    Ref<Button> first;  // focused when the menu shows; else its first reachable button
    Ref<Button> back;   // none: Escape and B do nothing here
};

}  // namespace crease
