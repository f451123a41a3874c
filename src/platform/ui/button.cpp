/*
 * Shows a button's state as a tint on its graphic at each late update and runs its list of calls
 * on a click. The setters only store flags, so a change of state reaches the graphic at the next
 * late update.
 */
#include "platform/ui/button.hpp"

#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

CREASE_COMPONENT(Button, "Button");

void Button::describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("targetGraphic", &Button::targetGraphic)
        .field("normalColor", &Button::normalColor)
        .field("highlightedColor", &Button::highlightedColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("onClick", &Button::onClick)
        .operation("Click", &Button::click);
}

void Button::start() {
    // A graphic set beforehand is kept; with none found either, lateUpdate has nothing to tint.
    if (!targetGraphic) targetGraphic = gameObject().getComponent<Graphic>();
}

void Button::lateUpdate() {
    // The first match wins: a button both pressed and highlighted shows pressedColor, and a
    // disabled one ignores both flags.
    if (Graphic* g = targetGraphic.tryGet())
        g->setStateTint(!interactable  ? disabledColor
                        : pressed_     ? pressedColor
                        : highlighted_ ? highlightedColor
                                       : normalColor);
}

void Button::click() {
    for (const PersistentCall& call : onClick) Runtime::invoke(*this, "onClick", [&call] { call.invoke(); });
}

}  // namespace crease
