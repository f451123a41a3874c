#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "support/game_fixture.hpp"

namespace crease::test {

// A stage built from the game's own templates, with physics and the headless presentation, a
// scratch data folder and input the test writes.
class StageFixture : public GameFixture {
protected:
    StageFixture()
        : GameFixture({{"MainMenu", "scenes/MainMenu.json"},
                       {"Fold", CREASE_TEST_FIXTURES "/core/fixtures/fold_stage.json"},
                       {"FoldPicture", CREASE_TEST_FIXTURES "/core/fixtures/fold_picture_stage.json"},
                       {"Goal", CREASE_TEST_FIXTURES "/core/fixtures/goal_stage.json"}}) {}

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
};

}  // namespace crease::test
