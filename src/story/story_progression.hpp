#pragma once

#include <cstdint>
#include <vector>

#include "platform/base/math_types.hpp"
#include "platform/objects/ref.hpp"
#include "platform/render/texture.hpp"
#include "story/story_pages.hpp"

namespace crease {

class Animator;
class BlackFade;
class GameObject;
class RawImage;
class StorySound;

namespace VNStory {
class VNManager;
}

// The story scene's pages: the illustrations in reading order, the player's taps, drags and
// direction buttons, the arrow that asks for a page turn, the voice and the scene's end.
class StoryProgression : public StoryPages {
public:
    static void describe(TypeBuilder<StoryProgression>& t);
    void start() override;
    void update() override;

    // The next page on top, the one after it behind; with `advanceStory` the story goes on.
    void SetNextImage(bool advanceStory);
    // Starts a page turn when `direction` is the one the arrow asks for.
    void animPaper(std::int32_t direction);
    void IndicateSwipeDirection(std::int32_t dir) override;
    void EndScene() override;
    void PlayVoice() override;
    void StopVoice() override;
    // Leaves for the main menu at once.
    void LoadScene();
    void lockMouse(bool value);

    std::vector<TexturePtr> Illustrations;
    Ref<Animator> paperAnim;
    Ref<RawImage> FrontImage;
    Ref<RawImage> BackImage;
    Ref<RawImage> NextImage;
    Ref<GameObject> DirectionArrow;
    Ref<StorySound> Sound;
    Ref<VNStory::VNManager> vn;
    bool LOCK = false;
    Vec3 MouseStartPosition;
    float actionDistance = 20;
    std::int32_t SwipeToContinue = 0;
    Ref<BlackFade> fade;
    std::int32_t imagecounter = 0;

private:
    Sequence firstStep();
};

}  // namespace crease
