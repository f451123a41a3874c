#pragma once

#include "platform/objects/component.hpp"

namespace crease {

// The phone build's configuration object. The desktop has nothing to configure in it, so the
// component only keeps scenes that place it loadable.
class MobileConfigs : public Component {
public:
    static void describe(TypeBuilder<MobileConfigs>& t);
};

}  // namespace crease
