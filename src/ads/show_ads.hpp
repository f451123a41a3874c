#pragma once

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {

// The ads client's interstitial counters.
class ShowAds : public Component, public ShowAdsState {};

}  // namespace crease
