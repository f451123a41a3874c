#pragma once

#include <vector>

#include "platform/objects/component.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/persistent_call.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

// A control hit by the pointer or a touch: a press and a release over it make a click, which
// makes its calls in order while it is interactable. Its graphic (its own first graphic when
// none is set) shows the state by multiplying its colour: highlighted while the pointer is
// over it or it has the keyboard and gamepad focus.
class Button : public Component {
public:
    static void describe(TypeBuilder<Button>& t);
    void start() override;
    void lateUpdate() override;

    // Makes the calls now, as a click does (also while not interactable, for scripts).
    void click();
    void setPressed(bool pressed) { pressed_ = pressed; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    bool highlighted() const { return highlighted_; }

    bool interactable = true;
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{1, 0.84f, 0.5f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    std::vector<PersistentCall> onClick;

private:
    bool pressed_ = false;
    bool highlighted_ = false;
};

}  // namespace crease
