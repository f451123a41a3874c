/*
 * Ends the stage when an object tagged Player enters the trigger, and later chooses the scene that
 * follows. Victory sets the shared cleared flag, which also stops folding input, then starts the
 * delayed result screen, plays sound and effect and records the picked stars under the active
 * scene's index.
 */
#include "core/goal_script.hpp"

#include "core/stage_manager.hpp"
#include "core/star_system.hpp"
#include "platform/physics/collider.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

void GoalScript::describe(TypeBuilder<GoalScript>& t) {
    t.field("fx", &GoalScript::fx)
        .field("resultscreen", &GoalScript::resultscreen)
        .field("useThisName", &GoalScript::useThisName)
        .field("nextStageName", &GoalScript::nextStageName)
        .field("requirementStars", &GoalScript::requirementStars)
        .operation("Victory", &GoalScript::Victory)
        .operation("LoadScene", &GoalScript::LoadScene);
}

void GoalScript::start() {
    // The flag is shared state that outlives this component, so each start must reset it or the
    // goal would ignore the player.
    cleared = false;
    audio_ = &gameObject().requireComponent<AudioSource>();
}

void GoalScript::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player") || cleared) return;
    Victory();
}

void GoalScript::Victory() {
    cleared = true;
    // The result screen comes first: whatever fails after it (a missing sound or effect, a
    // stage outside the star table) must not leave a cleared stage without its way on.
    startSequence("enableResult", enableResult());
    audio_->Play();
    fx->gameObject().setActive(true);
    fx->Play();
    StarSystem::setStarsStage(StarSystem::starPicked, runtime().activeSceneIndex());
}

Sequence GoalScript::enableResult() {
    co_await waitSeconds(1);
    resultscreen->setActive(true);
}

void GoalScript::LoadScene() {
    // With requirementStars 10, a total of 9 leads to the main menu and 10 to nextStageName.
    if (!useThisName)
        StageManager::NextScene();
    else if (StarSystem::GetStarsTotalStatic() < requirementStars)
        StageManager::LoadSceneByName("MainMenu");
    else
        StageManager::LoadSceneByName(nextStageName);
}

CREASE_COMPONENT(GoalScript, "GoalScript");

}  // namespace crease
