/*
 * Checks the chosen language against the known ones, stores it in the shared state, saves the
 * configuration and reloads the active scene.
 */
#include "settings/language_choice.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"
#include "state/game_state.hpp"
#include "state/save_manager.hpp"

namespace crease {

void LanguageChoice::describe(TypeBuilder<LanguageChoice>& t) {
    t.operation("Choose", &LanguageChoice::Choose);
}

void LanguageChoice::Choose(std::string language) {
    const auto& known = LanguageSelectorState::kLanguages;
    // The check comes first, so an unknown language leaves state and saved configuration
    // untouched.
    if (std::find(known.begin(), known.end(), language) == known.end())
        throw std::invalid_argument("no texts in language '" + language + "'");
    // Choosing the current language again neither saves nor reloads.
    if (LanguageSelectorState::Language == language) return;
    LanguageSelectorState::Language = language;
    SaveManager::SaveConfig();
    runtime().loadScene(runtime().activeSceneIndex());
}

CREASE_COMPONENT(LanguageChoice, "LanguageChoice");

}  // namespace crease
