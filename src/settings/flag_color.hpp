#pragma once

#include <cstdint>

#include "platform/component.hpp"

namespace crease {

// The flag colour setting.
class FlagColor : public Component {
public:
    // Flag colour: 0 red, 1 yellow, 2 cyan.
    static std::int32_t Color;
};

}  // namespace crease
