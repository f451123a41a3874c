#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/data_folder.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/backends/presentation.hpp"
#include "platform/ui/ui_input.hpp"
#include "support/manual_input.hpp"
#include "support/runtime_fixture.hpp"
#include "platform/objects/runtime.hpp"

namespace crease::test {

inline std::vector<BuildList::Entry> gameScenes() {
    std::ifstream in(std::filesystem::path(CREASE_SOURCE_ASSETS) / "build.json");
    const nlohmann::json list = nlohmann::json::parse(in);
    std::vector<BuildList::Entry> out;
    for (const auto& s : list["scenes"]) out.push_back({s["name"], s["file"]});
    return out;
}

// The game's own scenes and build list, headless, with a scratch data folder; the test reads
// the screen by its texts and presses what a player would press.
class ScreenFixture : public RuntimeFixture {
protected:
    ScreenFixture() : RuntimeFixture(CREASE_SOURCE_ASSETS, gameScenes()) {}

    void SetUp() override {
        RuntimeFixture::SetUp();
        folder_ = std::filesystem::temp_directory_path() /
                  ("crease-screens-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder_);
        setDataFolder(folder_.string());
        installPhysics(*runtime);
        installPresentation(*runtime, PresentationBackend::Headless);
        useManualInput();
    }
    void useManualInput() {
        auto in = std::make_unique<ManualInput>();
        input = in.get();
        runtime->setInputSource(std::move(in));
    }
    void TearDown() override {
        RuntimeFixture::TearDown();
        setDataFolder("");
        std::filesystem::remove_all(folder_);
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

    ManualInput* input = nullptr;
    std::filesystem::path folder_;
};

}  // namespace crease::test
