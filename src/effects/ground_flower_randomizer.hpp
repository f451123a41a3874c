#pragma once

#include "platform/objects/component.hpp"

namespace crease {

// A marker that decorated scenes carry; it does nothing in play.
class GroundFlowerRandomizer : public Component {
public:
    static void describe(TypeBuilder<GroundFlowerRandomizer>&) {}
};

}  // namespace crease
