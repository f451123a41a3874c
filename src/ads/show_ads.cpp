#include "ads/show_ads.hpp"

#include "platform/process_state.hpp"

namespace crease {

bool ShowAds::BuildAd;
std::int32_t ShowAds::iterations;
std::int32_t ShowAds::stagesIterations;

namespace {

const bool initialState = ProcessState::add([] {
    ShowAds::BuildAd = true;
    ShowAds::iterations = 0;
    ShowAds::stagesIterations = 0;
});

}  // namespace

}  // namespace crease
