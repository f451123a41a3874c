#pragma once

#include <cstdint>

#include "platform/objects/component.hpp"
#include "state/game_state.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Animator;
class Image;

// A full-screen overlay: fades from black when a scene starts, to black before the next one;
// with an animation controller it is the block-fade overlay that closes a stage after a death.
class BlackFade : public Component, public BlackFadeState {
public:
    float alpha = 0;
    Ref<Image> black;
    float alphaDistance = 0.05f;
    float speed = 1;
    std::int32_t StageToLoad = 0;

    // true: fade from black; false: fade to black, then load StageToLoad.
    void StartFade(bool fade);
    // Plays the block-fade overlay's closing animation.
    static void BlockFade();
    void LoadScene();
    void ReloadScene();

    static void describe(TypeBuilder<BlackFade>& t);
    void start() override;

private:
    Sequence FadeIn();
    Sequence FadeOut();
    void show();
    float step() const;
};

}  // namespace crease
