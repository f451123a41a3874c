/*
 * Runs the settings screen: its controls change the shared settings state, and refresh then
 * applies that state and redraws every value. Rebinding a key takes several frames: RebindKey
 * notes the action and shows the prompt, update waits for a usable key, and endWaiting closes the
 * prompt. Changes work at once but reach the files only in Back.
 */
#include "settings/settings_screen.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/backends/application.hpp"
#include "platform/base/log.hpp"
#include "platform/input/input.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/text/label.hpp"
#include "platform/ui/image.hpp"
#include "settings/desktop_settings.hpp"
#include "state/game_state.hpp"
#include "state/save_manager.hpp"

namespace crease {

namespace {

using S = DesktopSettingsState;
using K = KeyBindingsState;

// Steps land on round values, so ten steps up from 0 reach 1 exactly.
float step(float value, float by, float high) {
    // Adds the step, rounds to a multiple of its size and limits the result to 0..high. With a
    // step of 0.1, 0.34 goes up to 0.4 (0.44 / 0.1 rounds to 4) and down to 0.2. The size is taken
    // without its sign so both directions use the same grid; a step of 0 would divide by zero.
    return std::clamp(std::round((value + by) / std::abs(by)) * std::abs(by), 0.0f, high);
}

// A scene may leave the label out; the value is then just not shown.
void show(const Ref<Label>& label, std::string text) {
    if (Label* l = label.tryGet()) l->setText(std::move(text));
}

void fill(const Ref<Image>& bar, float share) {
    if (Image* i = bar.tryGet()) i->fillAmount = share;
}

}  // namespace

void SettingsScreen::describe(TypeBuilder<SettingsScreen>& t) {
    t.field("musicValue", &SettingsScreen::musicValue)
        .field("effectsValue", &SettingsScreen::effectsValue)
        .field("speedValue", &SettingsScreen::speedValue)
        .field("musicBar", &SettingsScreen::musicBar)
        .field("effectsBar", &SettingsScreen::effectsBar)
        .field("speedBar", &SettingsScreen::speedBar)
        .field("fullscreenMark", &SettingsScreen::fullscreenMark)
        .field("motionMark", &SettingsScreen::motionMark)
        .field("ON", &SettingsScreen::ON)
        .field("OFF", &SettingsScreen::OFF)
        .field("keyLabels", &SettingsScreen::keyLabels)
        .field("keyPrompt", &SettingsScreen::keyPrompt)
        .field("returnScene", &SettingsScreen::returnScene)
        .operation("MusicVolumeUp", &SettingsScreen::MusicVolumeUp)
        .operation("MusicVolumeDown", &SettingsScreen::MusicVolumeDown)
        .operation("EffectsVolumeUp", &SettingsScreen::EffectsVolumeUp)
        .operation("EffectsVolumeDown", &SettingsScreen::EffectsVolumeDown)
        .operation("TextSpeedUp", &SettingsScreen::TextSpeedUp)
        .operation("TextSpeedDown", &SettingsScreen::TextSpeedDown)
        .operation("ToggleFullscreen", &SettingsScreen::ToggleFullscreen)
        .operation("ToggleReduceMotion", &SettingsScreen::ToggleReduceMotion)
        .operation("RebindKey", &SettingsScreen::RebindKey)
        .operation("Back", &SettingsScreen::Back)
        .validate([](const SettingsScreen& s) {
            // refresh uses a label's position as the index of its action's second key, so the list
            // must match the actions in number and order. An empty list is allowed and shows no
            // keys.
            if (!s.keyLabels.empty() && s.keyLabels.size() != K::kActions.size())
                throw std::invalid_argument("keyLabels needs one label per action (" +
                                            std::to_string(K::kActions.size()) + ")");
        });
}

void SettingsScreen::start() {
    if (GameObject* prompt = keyPrompt.tryGet()) prompt->setActive(false);
    // The window's real mode wins over the stored one. This must come before refresh, whose apply
    // would otherwise switch the window to the stored value just because the screen was opened.
    S::fullscreen = Application::fullscreen();
    refresh();
}

void SettingsScreen::update() {
    // A negative waiting_ means no action is being bound. Keys count only from the frame after
    // RebindKey, so the press that started the rebinding is not taken as the new key: started in
    // frame 100, it listens from 101.
    if (waiting_ < 0 || runtime().clock().frameCount() <= waitFrom_) return;
    Input& in = runtime().input();
    const std::string_view key = in.anyKeyPressed();
    if (key.empty()) return;
    // Consumed before the decision below, so refused keys and those that cancel are taken as well,
    // not only a key that gets bound.
    in.consumeKey(key);
    const auto action = static_cast<std::size_t>(waiting_);
    // Backspace removes the second key, while escape or a gamepad button ends the waiting without
    // a change. canBind refuses backspace and escape as second keys, so these meanings take no
    // bindable key away.
    if (key == "backspace") {
        K::secondKeys[action].clear();
    } else if (key == "escape" || key.starts_with("gamepad ")) {
        // Left as it was.
    } else if (DesktopSettings::canBind(action, key)) {
        K::secondKeys[action] = std::string(key);
    } else {
        return;  // a key the game already uses: keep waiting
    }
    endWaiting();
}

// As in the other step methods, refresh makes the change audible or visible at once; nothing is
// written to disk here.
void SettingsScreen::MusicVolumeUp() {
    S::musicVolume = step(S::musicVolume, kVolumeStep, 1);
    refresh();
}
void SettingsScreen::MusicVolumeDown() {
    S::musicVolume = step(S::musicVolume, -kVolumeStep, 1);
    refresh();
}
void SettingsScreen::EffectsVolumeUp() {
    S::effectsVolume = step(S::effectsVolume, kVolumeStep, 1);
    refresh();
}
void SettingsScreen::EffectsVolumeDown() {
    S::effectsVolume = step(S::effectsVolume, -kVolumeStep, 1);
    refresh();
}
void SettingsScreen::TextSpeedUp() {
    S::textSpeed = step(S::textSpeed, kSpeedStep, S::kMaxTextSpeed);
    refresh();
}
void SettingsScreen::TextSpeedDown() {
    S::textSpeed = step(S::textSpeed, -kSpeedStep, S::kMaxTextSpeed);
    refresh();
}

void SettingsScreen::ToggleFullscreen() {
    // Flips the stored mode, which start took from the window, so the first press changes what the
    // player sees.
    S::fullscreen = !S::fullscreen;
    Application::setFullscreen(S::fullscreen);
    refresh();
}

void SettingsScreen::ToggleReduceMotion() {
    S::reduceMotion = !S::reduceMotion;
    refresh();
}

// A call during a running wait moves it to the new action and starts the frame count again; the
// earlier action keeps its key.
void SettingsScreen::RebindKey(int action) {
    if (action < 0 || static_cast<std::size_t>(action) >= K::kActions.size())
        throw std::out_of_range("no bindable action " + std::to_string(action));
    waiting_ = action;
    waitFrom_ = runtime().clock().frameCount();
    if (GameObject* prompt = keyPrompt.tryGet()) prompt->setActive(true);
}

void SettingsScreen::Back() {
    SaveManager::SaveConfig();
    // The result is not needed here: save reports a failure with its own notice, the screen is
    // left all the same, and the values stay in the shared state.
    DesktopSettings::save();
    runtime().loadScene(returnScene);
}

void SettingsScreen::refresh() {
    // Applied before drawing, on every call, so one call after any change brings mixer, window,
    // key aliases and screen into step.
    DesktopSettings::apply(runtime());
    // Rounded, not cut off: 0.456 shows as 46%.
    auto percent = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; };
    show(musicValue, percent(S::musicVolume));
    show(effectsValue, percent(S::effectsVolume));
    show(speedValue, std::to_string(static_cast<int>(std::lround(S::textSpeed))));
    fill(musicBar, S::musicVolume);
    fill(effectsBar, S::effectsVolume);
    // Bars take a share from 0 to 1, so the speed is divided by its maximum; volumes already have
    // that range.
    fill(speedBar, S::textSpeed / S::kMaxTextSpeed);
    if (Image* i = fullscreenMark.tryGet()) i->sprite = S::fullscreen ? ON : OFF;
    if (Image* i = motionMark.tryGet()) i->sprite = S::reduceMotion ? ON : OFF;
    for (std::size_t i = 0; i < keyLabels.size(); ++i)
        show(keyLabels[i], K::secondKeys[i].empty() ? "-" : K::secondKeys[i]);
}

void SettingsScreen::endWaiting() {
    // Cleared first, so update ignores keys from now on; the refresh at the end passes the new key
    // to the input and updates its label.
    waiting_ = -1;
    if (GameObject* prompt = keyPrompt.tryGet()) prompt->setActive(false);
    refresh();
}

CREASE_COMPONENT(SettingsScreen, "SettingsScreen");

}  // namespace crease
