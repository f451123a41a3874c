/*
 * Registers the menu marker and lets a scene set its two button references.
 */
#include "platform/ui/menu_focus.hpp"

#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(MenuFocus, "MenuFocus");

void MenuFocus::describe(TypeBuilder<MenuFocus>& t) {
    t.field("first", &MenuFocus::first).field("back", &MenuFocus::back);
}

}  // namespace crease
