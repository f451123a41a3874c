/*
 * Steps a shape controller through a list of shapes by counting updates, not seconds, so playback
 * speed follows the frame rate. The checks in describe keep both lists long enough for the
 * indexing in start and update, which share FrameCounter and Currentkey.
 */
#include "effects/sprite_shape_animator.hpp"

#include <stdexcept>

#include "platform/objects/registry.hpp"
#include "platform/render/sprite_shape_controller.hpp"
#include "state/game_state.hpp"

namespace crease {

void SpriteShapeAnimator::describe(TypeBuilder<SpriteShapeAnimator>& t) {
    t.field("controller", &SpriteShapeAnimator::controller)
        .field("KeyFrames", &SpriteShapeAnimator::KeyFrames)
        .field("KeyFrameDelay", &SpriteShapeAnimator::KeyFrameDelay)
        .field("loop", &SpriteShapeAnimator::loop)
        .validate([](const SpriteShapeAnimator& a) {
            if (a.KeyFrames.empty()) throw std::invalid_argument("KeyFrames needs at least one shape");
            // Extra delays are accepted, so the three default entries also suit a shorter list of
            // shapes.
            if (a.KeyFrameDelay.size() < a.KeyFrames.size())
                throw std::invalid_argument("KeyFrameDelay needs an entry for each of the KeyFrames");
        });
}

void SpriteShapeAnimator::start() {
    controller->spriteShape = KeyFrames.at(0);
    FrameCounter = 0;
    // Shape 0 is already on show, so shape 1 is next. With delays 10, 20, 30 it appears on the
    // 20th update; entry 0 counts only when a loop returns to shape 0.
    Currentkey = 1;
}

void SpriteShapeAnimator::update() {
    // Without loop the key runs past the last frame, which stays on show.
    if (Currentkey >= KeyFrames.size() || DesktopSettingsState::reduceMotion) return;
    ++FrameCounter;
    if (FrameCounter < KeyFrameDelay.at(Currentkey)) return;
    controller->spriteShape = KeyFrames[Currentkey];
    FrameCounter = 0;
    ++Currentkey;
    if (loop && Currentkey == KeyFrames.size()) Currentkey = 0;
}

CREASE_COMPONENT(SpriteShapeAnimator, "SpriteShapeAnimator");

}  // namespace crease
