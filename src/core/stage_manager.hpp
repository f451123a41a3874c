#pragma once

#include <string>

#include "platform/objects/component.hpp"

namespace crease {

// Scene changes for every part of the game, and the reset key. All loads happen at the end
// of the frame, without a fade; a build index or name that is not in the build list is
// logged and ignored.
class StageManager : public Component {
public:
    static void LoadScene(int id);
    static void LoadSceneByName(const std::string& name);
    // The scene whose build index follows the active one.
    static void NextScene();
    // The active scene again, by its name.
    static void ResetStageStatic();

    // For controls.
    void LoadSceneNotStatic(int id) { LoadScene(id); }
    void LoadSceneByNameNotStatic(std::string name) { LoadSceneByName(name); }
    void ResetStage() { ResetStageStatic(); }

    static void describe(TypeBuilder<StageManager>& t);
    void update() override;
};

}  // namespace crease
