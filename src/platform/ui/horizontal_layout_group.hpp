#pragma once

#include "platform/objects/component.hpp"
#include "platform/text/text_layout.hpp"

namespace crease {

// Places the active children of a rectangle side by side, left to right, by their widths,
// `spacing` apart inside the padding; `childAlignment` places the row in the rectangle.
class HorizontalLayoutGroup : public Component {
public:
    static void describe(TypeBuilder<HorizontalLayoutGroup>& t);

    float spacing = 0;
    // left, right, top, bottom
    std::array<float, 4> padding{0, 0, 0, 0};
    TextAnchor childAlignment = TextAnchor::MiddleCenter;
};

}  // namespace crease
