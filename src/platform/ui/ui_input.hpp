#pragma once

#include <string>
#include <vector>

#include "platform/objects/engine_service.hpp"
#include "platform/base/math_types.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Button;
class Graphic;
class MenuFocus;

// A text on screen: its glyphs' rectangle in window pixels (y up, like input scripts) and
// whether a click at its centre reaches an interactable button it belongs to.
struct ScreenLabel {
    std::string text;
    float x = 0, y = 0, width = 0, height = 0;  // lower left corner and size
    bool interactable = false;
    Vec2 centre() const { return {x + width / 2, y + height / 2}; }
};

// Hands the pointer, the keyboard and the gamepad to the user interface at the start of every
// frame, before the scene's components run. The pointer: the topmost raycast graphic under it
// takes a press, its nearest button the click; the button under a moving pointer is
// highlighted. The keys: see MenuFocus; presses the interface uses are consumed, so that the
// stage behind an open menu never sees them.
class UiInput : public EngineService {
public:
    void frameBegin(Runtime& runtime) override;

    Button* focused() const { return focused_.tryGet(); }
    // The button a press at this window pixel (y up) would reach, interactable or not.
    Button* buttonAt(Runtime& runtime, Vec2 window);
    // Every visible text of the canvases, in drawing order.
    std::vector<ScreenLabel> labels(Runtime& runtime);

private:
    struct Hit {
        GameObject* object;
        UiNode node;
    };
    struct Control {
        Button* button;
        Vec2 centre;  // render pixels
    };

    void collect(Runtime& runtime);
    Button* buttonAtPixel(Vec2 pixel) const;
    void forget();
    Vec2 toPixel(Runtime& runtime, Vec2 window) const;
    bool reachable(const Control& c) const;
    void pointer(Runtime& runtime);
    void keys(Runtime& runtime);
    void move(Vec2 direction);
    void highlight();

    float width_ = 1280, height_ = 720;  // render units
    std::vector<Canvas*> canvases_;
    std::vector<Hit> hits_;          // raycast graphics, bottom first
    std::vector<Control> controls_;  // buttons of the topmost menu the keys could reach
    MenuFocus* menu_ = nullptr;
    Ref<MenuFocus> lastMenu_;
    Ref<Button> pressed_, hovered_, focused_;
    Ref<Button> lit_[2];
    Vec2 lastPointer_{-1e9f, -1e9f};
};

}  // namespace crease
