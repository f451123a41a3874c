#pragma once

#include "platform/objects/component.hpp"

namespace crease {

// A marker that decorated scenes carry; it does nothing in play.
class shad : public Component {
public:
    static void describe(TypeBuilder<shad>&) {}
};

}  // namespace crease
