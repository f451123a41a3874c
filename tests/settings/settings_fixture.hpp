#pragma once

#include <filesystem>
#include <string>

#include "mechanisms/mechanism_fixture.hpp"
#include "platform/content/data_folder.hpp"
#include "platform/ui/image.hpp"

namespace crease::test {

// Scenes of settings controls over the game's assets, with a scratch data folder so that a
// save, had one happened, would be seen.
class SettingsTest : public MechanismTest {
protected:
    void SetUp() override {
        MechanismTest::SetUp();
        folder_ = std::filesystem::temp_directory_path() /
                  ("crease-settings-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder_);
        setDataFolder(folder_.string());
    }
    void TearDown() override {
        MechanismTest::TearDown();
        setDataFolder("");
        std::filesystem::remove_all(folder_);
    }
    bool saved(const char* file) const { return std::filesystem::exists(folder_ / file); }
    SpritePtr picture(const char* path) { return get<Image>(path).sprite; }

    std::filesystem::path folder_;
};

}  // namespace crease::test
