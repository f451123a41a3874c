#include "ads/privacy_policies.hpp"

#include "platform/process_state.hpp"

namespace crease {

bool PrivacyPolicies::Privacy;

namespace {

const bool initialState = ProcessState::add([] {
    PrivacyPolicies::Privacy = false;
});

}  // namespace

}  // namespace crease
