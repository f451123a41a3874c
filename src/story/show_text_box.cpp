/*
 * Switches a label between opaque and transparent black; the label's object and text are
 * untouched, but whatever colour it had is overwritten.
 */
#include "story/show_text_box.hpp"

#include "platform/objects/registry.hpp"
#include "platform/text/label.hpp"

namespace crease {

void ShowTextBox::describe(TypeBuilder<ShowTextBox>& t) {
    t.field("text", &ShowTextBox::text).operation("SetActive", &ShowTextBox::SetActive);
}

void ShowTextBox::SetActive(bool isActive) { text->color = Color{0, 0, 0, isActive ? 1.0f : 0.0f}; }

CREASE_COMPONENT(ShowTextBox, "ShowTextBox");

}  // namespace crease
