/*
 * Sets the shared consent flag and saves at once; the flag has to come first, because the save
 * takes no argument and must find it already set.
 */
#include "ads/privacy_policies.hpp"

#include "platform/objects/registry.hpp"
#include "state/save_manager.hpp"

namespace crease {

void PrivacyPolicies::PrivacyON() {
    Privacy = true;
    SaveManager::SaveMobileData();
}

void PrivacyPolicies::describe(TypeBuilder<PrivacyPolicies>& t) {
    t.operation("PrivacyON", &PrivacyPolicies::PrivacyON);
}

CREASE_COMPONENT(PrivacyPolicies, "PrivacyPolicies");

}  // namespace crease
