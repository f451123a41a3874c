#pragma once

#include "platform/base/math_types.hpp"

namespace crease {

// Something drawn with a colour that animations may change (sprites, user-interface pictures
// and labels).
class Tinted {
public:
    virtual ~Tinted() = default;
    virtual Color tint() const = 0;
    virtual void setTint(Color c) = 0;
};

}  // namespace crease
