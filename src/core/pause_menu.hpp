#pragma once

#include "platform/objects/component.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

// The stage's pause panel: Escape, the pause button or the window losing the focus opens it
// and pauses the game; Escape again or its resume button closes it.
class PauseMenu : public Component {
public:
    Ref<GameObject> panel;

    void Open();
    void Close();

    static void describe(TypeBuilder<PauseMenu>& t);
    void update() override;
};

}  // namespace crease
