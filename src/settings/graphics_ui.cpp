/*
 * Compares the shared quality divisor with the choice this control stands for, 1 in SetHigh and 2
 * in SetLow, and shows the matching picture. Neither method changes the divisor, so they have to
 * be called after it has changed. With a divisor of 3 both choices show OFF.
 */
#include "settings/graphics_ui.hpp"

#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/ui/image.hpp"
#include "state/game_state.hpp"

namespace crease {

void GraphicsUI::describe(TypeBuilder<GraphicsUI>& t) {
    t.field("ON", &GraphicsUI::ON)
        .field("OFF", &GraphicsUI::OFF)
        .field("Low", &GraphicsUI::Low)
        .operation("SetHigh", &GraphicsUI::SetHigh)
        .operation("SetLow", &GraphicsUI::SetLow);
}

void GraphicsUI::start() {
    if (Low)
        SetLow();
    else
        SetHigh();
}

void GraphicsUI::SetHigh() { show(ResolutionManagerState::quality == 1); }

void GraphicsUI::SetLow() { show(ResolutionManagerState::quality == 2); }

void GraphicsUI::show(bool on) { gameObject().requireComponent<Image>().sprite = on ? ON : OFF; }

CREASE_COMPONENT(GraphicsUI, "GraphicsUI");

}  // namespace crease
