#pragma once

#include <cstdint>

#include "platform/component.hpp"

namespace crease {

struct ScreenResolution {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    bool operator==(const ScreenResolution&) const = default;
};

// The screen resolution divisor.
class ResolutionManager : public Component {
public:
    // Screen resolution divisor: 1 full, 2 half.
    static std::int32_t quality;
    // The screen's resolution as taken once per process.
    static ScreenResolution res;
    // res has been taken.
    static bool checkedRes;
};

}  // namespace crease
