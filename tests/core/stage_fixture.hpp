#pragma once

#include <filesystem>
#include <memory>

#include "platform/content/data_folder.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/backends/presentation.hpp"
#include "support/manual_input.hpp"
#include "support/runtime_fixture.hpp"

namespace crease::test {

// A stage built from the game's own templates, with physics and the headless presentation, a
// scratch data folder and input the test writes.
class StageFixture : public RuntimeFixture {
protected:
    StageFixture()
        : RuntimeFixture(CREASE_SOURCE_ASSETS,
                         {{"MainMenu", "scenes/MainMenu.json"},
                          {"Fold", CREASE_TEST_FIXTURES "/core/fixtures/fold_stage.json"},
                          {"FoldPicture", CREASE_TEST_FIXTURES "/core/fixtures/fold_picture_stage.json"},
                          {"Goal", CREASE_TEST_FIXTURES "/core/fixtures/goal_stage.json"}}) {}

    void SetUp() override {
        RuntimeFixture::SetUp();
        folder_ = std::filesystem::temp_directory_path() /
                  ("crease-stage-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        setDataFolder(folder_.string());
        installPhysics(*runtime);
        installPresentation(*runtime, PresentationBackend::Headless);
        auto in = std::make_unique<ManualInput>();
        input = in.get();
        runtime->setInputSource(std::move(in));
    }
    void TearDown() override {
        RuntimeFixture::TearDown();
        setDataFolder("");
        std::filesystem::remove_all(folder_);
    }
    void load(const char* scene) {
        ASSERT_TRUE(runtime->loadSceneNow(*runtime->buildList().indexOf(scene)))
            << (logLines.empty() ? "" : logLines[0]);
        frames(1);
    }
    GameObject& find(const char* path) {
        GameObject* o = runtime->activeScene().find(path);
        if (o == nullptr) throw std::runtime_error(std::string("no ") + path);
        return *o;
    }
    bool fileExists(const char* name) const { return std::filesystem::exists(folder_.string() + name); }

    ManualInput* input = nullptr;
    std::filesystem::path folder_;
};

}  // namespace crease::test
