/*
 * Lays out a row of copies of one arrow template, turned in quarter steps, then hides the whole
 * object so that showing the hint later takes no more than activating it.
 */
#include "ads/hint_script.hpp"

#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/objects/transform.hpp"
#include "platform/ui/rect_transform.hpp"

namespace crease {

int HintScript::rotationIndex(char letter) {
    switch (letter) {
        case 'u':
            return 3;
        case 'd':
            return 1;
        case 'r':
            return 2;
        default:
            return 0;
    }
}

void HintScript::start() {
    CreateArrows();
    gameObject().setActive(false);
}

void HintScript::CreateArrows() {
    // The default "udrl" gives the indices 3, 1, 2 and 0, so the copies are turned by 270, 90, 180
    // and 0 degrees.
    for (char letter : directions) SpawnArrow(Arrows, rotationIndex(letter));
    auto& rect = gameObject().requireComponent<RectTransform>();
    // Four letters make the row 53 * 4 + 20 = 232 wide; an empty string leaves just the padding.
    rect.sizeDelta.x = kArrowWidth * static_cast<float>(directions.size()) + kRowPadding;
}

GameObject& HintScript::SpawnArrow(const Template& arrow, int nRotation) {
    constexpr float kQuarterTurn = 90;
    GameObject& copy = runtime().instantiate(arrow, &gameObject());
    copy.transform().setRotation(kQuarterTurn * static_cast<float>(nRotation));
    return copy;
}

void HintScript::describe(TypeBuilder<HintScript>& t) {
    t.field("Arrows", &HintScript::Arrows).field("directions", &HintScript::directions);
}

CREASE_COMPONENT(HintScript, "HintScript");

}  // namespace crease
