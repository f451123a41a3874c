/*
 * Turns the player's taps, drags and direction buttons into steps of the story script and into
 * page turns. A tap runs the script on; a swipe statement there comes back through
 * IndicateSwipeDirection, which shows the arrow and hands input over from taps to swipes. The
 * matching swipe starts the paper animation and locks both, until StoryInputLocker calls
 * SetNextImage at the end of the turn. LOCK holds off input and prompts whatever the shared locks
 * say.
 */
#include "story/story_progression.hpp"

#include "core/black_fade.hpp"
#include "core/stage_manager.hpp"
#include "platform/animation/animator.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/raw_image.hpp"
#include "state/game_state.hpp"
#include "story/story_sound.hpp"
#include "story/vn_manager.hpp"

namespace crease {

void StoryProgression::describe(TypeBuilder<StoryProgression>& t) {
    t.field("Illustrations", &StoryProgression::Illustrations)
        .field("paperAnim", &StoryProgression::paperAnim)
        .field("FrontImage", &StoryProgression::FrontImage)
        .field("BackImage", &StoryProgression::BackImage)
        .field("NextImage", &StoryProgression::NextImage)
        .field("DirectionArrow", &StoryProgression::DirectionArrow)
        .field("Sound", &StoryProgression::Sound)
        .field("vn", &StoryProgression::vn)
        .field("LOCK", &StoryProgression::LOCK)
        .field("actionDistance", &StoryProgression::actionDistance)
        .field("fade", &StoryProgression::fade)
        .operation("EndScene", &StoryProgression::EndScene)
        .operation("LoadScene", &StoryProgression::LoadScene)
        .operation("lockMouse", &StoryProgression::lockMouse);
}

void StoryProgression::start() {
    fade->StartFade(true);
    // The locks are static and outlast the scene, so both are set afresh: taps wait for firstStep,
    // swipes for the first prompt.
    StoryInputLockerState::swipeLock = true;
    StoryInputLockerState::storyTextLock = true;
    SetNextImage(false);
    startSequence("firstStep", firstStep());
}

Sequence StoryProgression::firstStep() {
    co_await waitSeconds(1);
    // Unlocked before the first statement runs, since that statement may lock taps again.
    StoryInputLockerState::storyTextLock = false;
    vn->ReadAndDoScriptLine();
}

void StoryProgression::update() {
    const Input& in = runtime().input();
    // A press on a control (the Skip button) is that control's, not a tap on the page.
    const bool pressed = in.pointerPressed() && !in.pointerUsedFor(PointerUse::Control);
    // A tap that brings up a prompt clears swipeLock at once, so this same press passes the check
    // below and becomes the drag's start.
    if (pressed && !StoryInputLockerState::storyTextLock && !LOCK) vn->ContinueStory();
    if (StoryInputLockerState::swipeLock || LOCK) return;

    if (in.buttonPressed("Left")) animPaper(1);
    if (in.buttonPressed("Right")) animPaper(-1);
    if (in.buttonPressed("Up")) animPaper(-2);
    if (in.buttonPressed("Down")) animPaper(2);

    if (pressed) MouseStartPosition = Vec3(in.pointerPosition());
    if (in.pointerHeld() && !in.pointerUsedFor(PointerUse::Control)) {
        const Vec2 at = in.pointerPosition();
        const float dx = at.x - MouseStartPosition.x, dy = at.y - MouseStartPosition.y;
        const float d = actionDistance;
        // With actionDistance 20, a drag from x 300 to 275 gives dx = -25 and asks for a left
        // turn. Sideways is tested first, so a diagonal drag past the distance both ways counts as
        // horizontal.
        if (dx < -d)
            animPaper(1);
        else if (dx > d)
            animPaper(-1);
        else if (dy < -d)
            animPaper(2);
        else if (dy > d)
            animPaper(-2);
    }
}

void StoryProgression::animPaper(std::int32_t direction) {
    // A wrong direction is dropped here, and the prompt stays up for another try.
    if (direction != SwipeToContinue) return;
    DirectionArrow->setActive(false);
    Animator& paper = paperAnim.get();
    // Set before the trigger, so that the turn it starts finds its direction.
    paper.SetInteger("Direction", direction);
    paper.SetTrigger("ConsumeInput");
    StoryInputLockerState::swipeLock = true;
    StoryInputLockerState::storyTextLock = true;
}

void StoryProgression::IndicateSwipeDirection(std::int32_t dir) {
    if (dir == 0 || LOCK) return;
    SwipeToContinue = dir;
    GameObject& arrow = DirectionArrow.get();
    arrow.setActive(true);
    if (auto* anim = arrow.getComponent<Animator>()) anim->SetInteger("direction", dir);
    StoryInputLockerState::storyTextLock = true;
    StoryInputLockerState::swipeLock = false;
}

void StoryProgression::SetNextImage(bool advanceStory) {
    const auto c = static_cast<std::size_t>(imagecounter);
    // A page needs one after it: with three illustrations the calls show 0 over 1, then 1 over 2,
    // and a third changes nothing and does not advance the story.
    if (imagecounter < 0 || c + 1 >= Illustrations.size()) return;
    FrontImage->texture = Illustrations[c];
    BackImage->texture = Illustrations[c + 1];
    NextImage->texture = Illustrations[c + 1];
    imagecounter = static_cast<std::int32_t>(c + 1);
    if (advanceStory) vn->ContinueStory();
}

void StoryProgression::EndScene() { fade->StartFade(false); }

void StoryProgression::PlayVoice() { Sound->PlayNextSound(); }

void StoryProgression::StopVoice() { Sound->StopVoice(); }

void StoryProgression::LoadScene() { StageManager::LoadSceneByName("MainMenu"); }

void StoryProgression::lockMouse(bool value) { LOCK = value; }

CREASE_COMPONENT(StoryProgression, "StoryProgression");

}  // namespace crease
