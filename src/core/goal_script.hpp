#pragma once

#include <cstdint>
#include <string>

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class AudioSource;
class ParticleSystem;

// The stage's goal: the slime reaching it clears the stage, records the stars and shows the
// result screen a second later.
class GoalScript : public Component, public GoalScriptState {
public:
    Ref<ParticleSystem> fx;
    Ref<GameObject> resultscreen;
    bool useThisName = false;
    std::string nextStageName;
    std::int32_t requirementStars = 0;

    void Victory();
    // The result screen's way on: the next stage, or nextStageName when enough stars.
    void LoadScene();

    static void describe(TypeBuilder<GoalScript>& t);
    void start() override;
    void onTriggerEnter(Collider& other) override;

private:
    Sequence enableResult();
    Ref<AudioSource> audio_;
};

}  // namespace crease
