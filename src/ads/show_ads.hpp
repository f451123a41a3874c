#pragma once

#include <cstdint>

#include "platform/component.hpp"

namespace crease {

// The ads client's interstitial counters.
class ShowAds : public Component {
public:
    // Interstitial videos enabled; nothing changes it.
    static bool BuildAd;
    // Death counter towards an interstitial video.
    static std::int32_t iterations;
    // Stage counter towards an interstitial video.
    static std::int32_t stagesIterations;
};

}  // namespace crease
