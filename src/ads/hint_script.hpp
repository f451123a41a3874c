#pragma once

#include <string>

#include "platform/content/content_loader.hpp"
#include "platform/objects/component.hpp"

namespace crease {

// The hint: a row of arrows, one for each letter of `directions`, in the order to fold. It is
// built when the stage starts and stays hidden until the hint button shows it.
class HintScript : public Component {
public:
    static constexpr float kArrowWidth = 53;  // an arrow and its gap in the row
    static constexpr float kRowPadding = 20;

    Template Arrows;                  // one arrow, drawn pointing left
    std::string directions = "udrl";  // u, d, r, l; any other letter gives a left arrow

    static void describe(TypeBuilder<HintScript>& t);
    void start() override;

    void CreateArrows();
    GameObject& SpawnArrow(const Template& arrow, int nRotation);
    // Quarter turns counter-clockwise from the left-pointing arrow to the letter's direction.
    static int rotationIndex(char letter);
};

}  // namespace crease
