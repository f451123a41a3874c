/*
 * Flips the label's own active flag on a press of F3, starting from the state the label was given
 * when its overlay was made.
 */
#include "app/frame_rate_toggle.hpp"

#include "platform/input/input.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

void FrameRateToggle::describe(TypeBuilder<FrameRateToggle>& t) { t.field("label", &FrameRateToggle::label); }

void FrameRateToggle::update() {
    if (runtime().input().keyPressed("f3")) label->setActive(!label->activeSelf());
}

CREASE_COMPONENT(FrameRateToggle, "FrameRateToggle");

}  // namespace crease
