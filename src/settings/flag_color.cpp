/*
 * Passes the shared Color on to the animator of its object when the scene starts. SetColorFlag has
 * to be called again before a later change of Color shows.
 */
#include "settings/flag_color.hpp"

#include "platform/animation/animator.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

void FlagColor::describe(TypeBuilder<FlagColor>& t) { t.operation("SetColorFlag", &FlagColor::SetColorFlag); }

void FlagColor::start() { SetColorFlag(); }

void FlagColor::SetColorFlag() { gameObject().requireComponent<Animator>().SetInteger("Color", Color); }

CREASE_COMPONENT(FlagColor, "FlagColor");

}  // namespace crease
