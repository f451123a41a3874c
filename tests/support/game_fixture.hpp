/*
 * Stacks the game's services onto the runtime that RuntimeFixture builds: the data folder comes
 * first, then physics, presentation and input. Tests queue steps through input and then run
 * frames, which consume them. TearDown destroys the runtime while the scratch folder still exists
 * and only then deletes the folder.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backends/presentation.hpp"
#include "platform/content/data_folder.hpp"
#include "platform/physics/physics_world.hpp"
#include "support/manual_input.hpp"
#include "support/runtime_fixture.hpp"

namespace crease::test {

// The game's own assets with physics and the headless presentation, a scratch data folder of
// the test's own and input the test writes.
class GameFixture : public RuntimeFixture {
protected:
    explicit GameFixture(std::vector<BuildList::Entry> scenes)
        : RuntimeFixture(CREASE_SOURCE_ASSETS, std::move(scenes)) {}

    void SetUp() override {
        RuntimeFixture::SetUp();
        folder_ = std::filesystem::temp_directory_path() /
                  ("crease-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_suite()->name() + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by an earlier run with the same seed, suite and test name would otherwise
        // show up as this test's data.
        std::filesystem::remove_all(folder_);
        setDataFolder(folder_.string());
        installPhysics(*runtime);
        installPresentation(*runtime, PresentationBackend::Headless);
        useManualInput();
    }
    void TearDown() override {
        RuntimeFixture::TearDown();
        setDataFolder("");
        std::filesystem::remove_all(folder_);
    }
    void useManualInput() {
        auto in = std::make_unique<ManualInput>();
        // The runtime takes ownership, so the pointer is taken before the move and stays good only
        // while the runtime keeps this source.
        input = in.get();
        runtime->setInputSource(std::move(in));
    }

    ManualInput* input = nullptr;
    std::filesystem::path folder_;
};

}  // namespace crease::test
