#pragma once

#include <stdexcept>
#include <string>

#include "platform/objects/game_object.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/objects/runtime.hpp"

namespace crease::test {

// The centre of a user-interface object in pointer coordinates (window pixels, y up), as its
// canvas lays it out on the runtime's screen, so that tests press controls where a player would.
inline Vec2 controlPoint(GameObject& control) {
    GameObject* root = &control;
    while (root != nullptr && root->getComponent<Canvas>() == nullptr) root = root->parent();
    if (root == nullptr) throw std::runtime_error("'" + control.path() + "' is on no canvas");
    const Screen screen = Runtime::current().screen();
    const auto w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    bool found = false;
    Vec2 pixel;
    root->requireComponent<Canvas>().visit(w, h, [&](GameObject& o, const UiNode& node) {
        if (&o != &control) return;
        pixel = node.toPixels.apply((node.min() + node.max()) / 2);
        found = true;
    });
    if (!found) throw std::runtime_error("'" + control.path() + "' is not shown");
    return {pixel.x, h - pixel.y};
}

}  // namespace crease::test
