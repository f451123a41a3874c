#pragma once

#include "platform/objects/component.hpp"
#include "platform/render/sprite.hpp"

namespace crease {

// The settings screen's flag: shows the chosen colour's picture and sets the colour.
class FlagUI : public Component {
public:
    SpritePtr Red;
    SpritePtr Yellow;
    SpritePtr Cyan;

    static void describe(TypeBuilder<FlagUI>& t);
    void start() override;

    // 0 red, 1 yellow, 2 cyan; any other value leaves the picture as it is.
    void SetFlagColor(float color);
    void SetFlagColorValue(int value);
};

}  // namespace crease
