/*
 * Loads the stored consent when the menu starts and destroys the play button that does not fit it,
 * so the other one remains.
 */
#include "ads/show_privacy.hpp"

#include "platform/base/log.hpp"
#include "platform/objects/registry.hpp"
#include "state/game_state.hpp"
#include "state/save_manager.hpp"

namespace crease {

void ShowPrivacy::start() {
    // Must come before the flag is read, or the choice would rest on whatever memory held.
    SaveManager::LoadMobileData();
    const bool consent = PrivacyPoliciesState::Privacy;
    Log::debug(std::string("privacy consent: ") + (consent ? "true" : "false"));
    (consent ? PlayPrivacy : PlayNOPrivacy)->destroy();
}

void ShowPrivacy::describe(TypeBuilder<ShowPrivacy>& t) {
    t.field("PlayPrivacy", &ShowPrivacy::PlayPrivacy).field("PlayNOPrivacy", &ShowPrivacy::PlayNOPrivacy);
}

CREASE_COMPONENT(ShowPrivacy, "ShowPrivacy");

}  // namespace crease
