#pragma once

#include "platform/objects/component.hpp"
#include "platform/base/math_types.hpp"

namespace crease {

// The rectangle of a user-interface object inside its parent's rectangle. The anchors (0..1 of
// the parent) give a reference area; `sizeDelta` is added to its size, and the object's local
// position moves its pivot from the anchors' reference point, in canvas units (y up).
class RectTransform : public Component {
public:
    static void describe(TypeBuilder<RectTransform>& t);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};
};

}  // namespace crease
