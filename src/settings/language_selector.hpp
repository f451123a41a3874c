#pragma once

#include <string>

#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"
#include "state/game_state.hpp"

namespace crease {

class GameObject;

// The language choice. Its object is the language panel, shown only while no configuration
// has ever been saved; its buttons call SelectLanguage with "en" or "es". The configuration
// is loaded when the selector is created, before any scene-start step of its scene, so that
// every label of the scene starts in the loaded language.
class LanguageSelector : public Component, public LanguageSelectorState {
public:
    static void describe(TypeBuilder<LanguageSelector>& t);
    void awake() override;

    // Takes the language and saves the configuration at once.
    void SelectLanguage(std::string language);

    bool activateSomething = false;  // also show Intro when a configuration exists, hide it if not
    Ref<GameObject> Intro;
    // The first selector created with it set stays across scene loads (the one in `changer`).
    bool DontDestroy = false;
};

}  // namespace crease
