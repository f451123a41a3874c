/*
 * Shows one of three pictures for the shared colour number and lets a control change that number.
 * start and SetFlagColorValue both draw through SetFlagColor, which changes the picture alone and
 * leaves the shared number as it is.
 */
#include "settings/flag_ui.hpp"

#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/ui/image.hpp"
#include "state/game_state.hpp"

namespace crease {

void FlagUI::describe(TypeBuilder<FlagUI>& t) {
    t.field("Red", &FlagUI::Red)
        .field("Yellow", &FlagUI::Yellow)
        .field("Cyan", &FlagUI::Cyan)
        .operation("SetFlagColor", &FlagUI::SetFlagColor)
        .operation("SetFlagColorValue", &FlagUI::SetFlagColorValue);
}

void FlagUI::start() { SetFlagColor(static_cast<float>(FlagColorState::Color)); }

void FlagUI::SetFlagColor(float color) {
    Image& image = gameObject().requireComponent<Image>();
    // Small whole numbers convert to float exactly, so these comparisons are reliable; 0.5 matches
    // none of them.
    if (color == 0.0f)
        image.sprite = Red;
    else if (color == 1.0f)
        image.sprite = Yellow;
    else if (color == 2.0f)
        image.sprite = Cyan;
}

void FlagUI::SetFlagColorValue(int value) {
    FlagColorState::Color = value;
    SetFlagColor(static_cast<float>(value));
}

CREASE_COMPONENT(FlagUI, "FlagUI");

}  // namespace crease
