#pragma once

#include "platform/objects/component.hpp"
#include "platform/render/sprite.hpp"

namespace crease {

// Shows the on or off picture of one quality choice (full or half resolution).
class GraphicsUI : public Component {
public:
    SpritePtr ON;
    SpritePtr OFF;
    bool Low = false;  // the half-resolution choice; otherwise the full-resolution one

    static void describe(TypeBuilder<GraphicsUI>& t);
    void start() override;

    void SetHigh();
    void SetLow();

private:
    void show(bool on);
};

}  // namespace crease
