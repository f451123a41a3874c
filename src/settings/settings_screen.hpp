#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/objects/component.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/ref.hpp"
#include "platform/render/sprite.hpp"

namespace crease {

class Image;
class Label;

// The desktop half of the settings screen: volumes, full screen, the story's text speed,
// reduced motion and second keys. Changes apply at once and are kept in memory;
// Back saves them (the settings file and "/config.dat") and returns to the menu.
class SettingsScreen : public Component {
public:
    static constexpr float kVolumeStep = 0.1f;
    static constexpr float kSpeedStep = 2.0f;

    Ref<Label> musicValue;
    Ref<Label> effectsValue;
    Ref<Label> speedValue;
    Ref<Image> musicBar;  // filled images showing the share of their range
    Ref<Image> effectsBar;
    Ref<Image> speedBar;
    Ref<Image> fullscreenMark;  // ON / OFF pictures of the two switches
    Ref<Image> motionMark;
    SpritePtr ON;
    SpritePtr OFF;
    std::vector<Ref<Label>> keyLabels;  // one per bindable action, in the settings file's order
    Ref<GameObject> keyPrompt;          // shown while waiting for a second key
    std::string returnScene = "MainMenu";

    static void describe(TypeBuilder<SettingsScreen>& t);
    void start() override;
    void update() override;

    void MusicVolumeUp();
    void MusicVolumeDown();
    void EffectsVolumeUp();
    void EffectsVolumeDown();
    void TextSpeedUp();
    void TextSpeedDown();
    void ToggleFullscreen();
    void ToggleReduceMotion();
    // Waits for the next key as the action's second key: Escape (or the gamepad's B) keeps
    // the old one, Backspace removes it; a key the game already uses is not taken.
    void RebindKey(int action);
    void Back();

    int waitingAction() const { return waiting_; }

private:
    void refresh();
    void endWaiting();

    int waiting_ = -1;
    long waitFrom_ = 0;  // the press that opened the prompt is not the new key
};

}  // namespace crease
