#pragma once

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"

namespace crease {

// A scene's music object: the first one of a clip is kept across scene loads and plays on;
// a later scene with the same clip drops its own, a scene with another clip replaces it.
class BGMPersistence : public Component, public BGMPersistenceState {
public:
    static void describe(TypeBuilder<BGMPersistence>& t);
    void start() override;
};

}  // namespace crease
