#pragma once

#include "platform/objects/component.hpp"

namespace crease {

// A marker that decorated scenes carry; it does nothing in play.
class GroundFlowerAutoPositioning : public Component {
public:
    static void describe(TypeBuilder<GroundFlowerAutoPositioning>&) {}
};

}  // namespace crease
