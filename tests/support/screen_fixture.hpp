#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ui_input.hpp"
#include "support/game_fixture.hpp"
#include "platform/objects/runtime.hpp"
#include "state/save_manager.hpp"

namespace crease::test {

// The game's own scenes and build list, headless, with a scratch data folder; the test reads
// the screen by its texts and presses what a player would press.
class ScreenFixture : public GameFixture {
protected:
    ScreenFixture() : GameFixture(BuildList::load(CREASE_SOURCE_ASSETS).entries()) {}

    // A player who has chosen a language before: the title screen opens without its
    // first-start panel.
    void SetUp() override {
        GameFixture::SetUp();
        SaveManager::SaveConfig();
    }

    void load(const std::string& scene) {
        const std::optional<int> index = runtime->buildList().indexOf(scene);
        ASSERT_TRUE(index) << scene;
        ASSERT_TRUE(runtime->loadSceneNow(*index)) << (logLines.empty() ? "" : logLines.back());
        frames(2);
    }
    const std::string& scene() const { return runtime->activeSceneName(); }
    std::vector<ScreenLabel> labels() {
        return Runtime::current().requireService<UiInput>().labels(*runtime);
    }
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const ScreenLabel& l : labels()) out.push_back(l.text);
        return out;
    }
    // The label with this text; fails the test when there is none.
    ScreenLabel label(const std::string& text) {
        for (const ScreenLabel& l : labels())
            if (l.text == text) return l;
        ADD_FAILURE() << "no text '" << text << "' on screen";
        return {};
    }
    // A click at the centre of the text, as a player would make it; then two frames.
    void click(const std::string& text) {
        const Vec2 at = label(text).centre();
        input->then([at](Input& in) {
            in.movePointer(at);
            in.pressPointer();
        });
        frames(1);
        input->then([](Input& in) { in.releasePointer(); });
        frames(2);
    }
    void key(const std::string& name) {
        input->then([name](Input& in) {
            in.pressKey(name);
            in.releaseKey(name);
        });
        frames(2);
    }
    void button(const std::string& name) {
        input->then([name](Input& in) {
            in.pressButton(name);
            in.releaseButton(name);
        });
        frames(2);
    }
    // The text of the focused control's first label.
    std::string focusedText() {
        const Button* b = Runtime::current().requireService<UiInput>().focused();
        if (b == nullptr) return "";
        for (const ScreenLabel& l : labels())
            if (Runtime::current().requireService<UiInput>().buttonAt(*runtime, l.centre()) == b)
                return l.text;
        return "?";
    }
};

}  // namespace crease::test
