/*
 * Fades an overlay image by changing its alpha once a frame in a sequence, and triggers a separate
 * closing animation through a shared Animator reference. StartFade looks up the image and picks
 * the sequence; fading out ends by loading StageToLoad, while fading in just leaves the image
 * transparent.
 */
#include "core/black_fade.hpp"

#include <algorithm>

#include "core/stage_manager.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/animation/animator.hpp"
#include "platform/ui/image.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

void BlackFade::describe(TypeBuilder<BlackFade>& t) {
    t.field("alpha", &BlackFade::alpha)
        .field("alphaDistance", &BlackFade::alphaDistance)
        .field("speed", &BlackFade::speed)
        .field("StageToLoad", &BlackFade::StageToLoad)
        .operation("StartFade", &BlackFade::StartFade)
        .operation("BlockFade", &BlackFade::BlockFade)
        .operation("LoadScene", &BlackFade::LoadScene)
        .operation("ReloadScene", &BlackFade::ReloadScene);
}

void BlackFade::start() {
    // BlockFade is static and reaches its animator through animBlock, so an overlay without an
    // Animator must leave the reference as it is.
    if (auto* a = gameObject().getComponent<Animator>()) animBlock = a;
}

void BlackFade::BlockFade() { animBlock->SetTrigger("End"); }

void BlackFade::LoadScene() { StageManager::LoadScene(StageToLoad); }

void BlackFade::ReloadScene() { StageManager::LoadScene(runtime().activeSceneIndex()); }

void BlackFade::StartFade(bool fade) {
    black = &gameObject().requireComponent<Image>();
    if (fade)
        startSequence("FadeIn", FadeIn());
    else
        startSequence("FadeOut", FadeOut());
}

// Each step moves a share of the remaining distance, frame time times speed (at most all).
float BlackFade::step() const { return std::min(runtime().clock().deltaTime() * speed, 1.0f); }

void BlackFade::show() {
    // Only alpha is replaced, so the image keeps its own tint.
    Color c = black->color;
    c.a = alpha;
    black->color = c;
    black->gameObject().setActive(true);
}

Sequence BlackFade::FadeIn() {
    alpha = 1;
    show();
    // Steps by a share shrink with the distance and may never reach 0, so the loop stops at
    // alphaDistance and the end value is set outright. With a share of 0.2 alpha goes 1, 0.8, 0.64
    // and passes 0.05 on the 14th step.
    while (alpha > alphaDistance) {
        co_await waitEndOfFrame();
        alpha += (0 - alpha) * step();
        show();
    }
    alpha = 0;
    show();
}

Sequence BlackFade::FadeOut() {
    alpha = 0;
    show();
    while (alpha < 1 - alphaDistance) {
        co_await waitEndOfFrame();
        alpha += (1 - alpha) * step();
        show();
    }
    alpha = 1;
    show();
    // A moment of full black, so that the next scene comes in from black rather than as a cut.
    constexpr float kHoldBlackSeconds = 0.1f;
    co_await waitSeconds(kHoldBlackSeconds);
    LoadScene();
}

CREASE_COMPONENT(BlackFade, "BlackFade");

}  // namespace crease
