#pragma once

#include "platform/objects/component.hpp"

namespace crease {

// The menu's quit control: ends the game.
class ExitGame : public Component {
public:
    void CLOSE();

    static void describe(TypeBuilder<ExitGame>& t);
};

}  // namespace crease
