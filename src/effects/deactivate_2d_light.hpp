#pragma once

#include "platform/objects/component.hpp"

namespace crease {

// A marker that decorated scenes carry; it does nothing in play.
class Deactivate2DLight : public Component {
public:
    static void describe(TypeBuilder<Deactivate2DLight>&) {}
};

}  // namespace crease
