#pragma once

#include "platform/objects/component.hpp"

namespace crease {

// Takes the stage's last fold back: Backspace, Z, a gamepad's Y button, or the HUD's undo
// control (its button calls Undo). The runtime's recorder plays the stage again up to the
// frame before that fold's input.
class UndoButton : public Component {
public:
    static void describe(TypeBuilder<UndoButton>& t);
    void update() override;
    void Undo();
};

}  // namespace crease
