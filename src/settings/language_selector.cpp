/*
 * Loads the saved configuration while its object is being created and shows or hides the language
 * panel by the result. SelectLanguage stores a choice and saves it, but does not hide the panel
 * itself.
 */
#include "settings/language_selector.hpp"

#include <utility>

#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "state/save_manager.hpp"

namespace crease {

CREASE_COMPONENT(LanguageSelector, "LanguageSelector");

void LanguageSelector::describe(TypeBuilder<LanguageSelector>& t) {
    t.field("activateSomething", &LanguageSelector::activateSomething)
        .field("Intro", &LanguageSelector::Intro)
        .field("DontDestroy", &LanguageSelector::DontDestroy)
        .operation("SelectLanguage", &LanguageSelector::SelectLanguage);
}

void LanguageSelector::awake() {
    // Once changer refers to a living selector, later ones are not kept across loads; they still
    // go through the steps below.
    if (DontDestroy && !changer) {
        changer = Ref<LanguageSelector>(this);
        gameObject().keepAcrossLoads();
    }
    // A saved configuration means the player has chosen before: the panel is not needed.
    gameObject().setActive(!SaveManager::LoadConfiguration());
    // Intro is needed only with this switch on.
    if (activateSomething) Intro->setActive(SaveManager::LoadConfiguration());
}

void LanguageSelector::SelectLanguage(std::string language) {
    Language = std::move(language);
    SaveManager::SaveConfig();
}

}  // namespace crease
