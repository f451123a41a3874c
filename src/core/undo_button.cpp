/*
 * Turns a key press or a call to the Undo operation into an undo request; several of the keys
 * pressed in one frame still make a single request.
 */
#include "core/undo_button.hpp"

#include "platform/input/input.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

void UndoButton::describe(TypeBuilder<UndoButton>& t) { t.operation("Undo", &UndoButton::Undo); }

void UndoButton::update() {
    const Input& in = runtime().input();
    if (in.keyPressed("backspace") || in.keyPressed("z") || in.keyPressed("gamepad y")) Undo();
}

void UndoButton::Undo() { runtime().input().requestUndo(); }

CREASE_COMPONENT(UndoButton, "UndoButton");

}  // namespace crease
