/*
 * Turns pointer and key input into hovers, presses and clicks on buttons, and reports the texts on
 * screen. frameBegin, buttonAt and labels each have collect walk the canvases and store raw
 * pointers to what can be hit, work on that snapshot and drop it through forget. Within a frame
 * the pointer goes first, so that the keys start from the focus it may have moved, and
 * highlighting comes last. Buttons remembered between frames are held in Ref and looked up with
 * tryGet.
 */
#include "platform/ui/ui_input.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ui/button.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/text/label.hpp"
#include "platform/objects/live_list.hpp"
#include "platform/ui/menu_focus.hpp"
#include "platform/render/render_service.hpp"
#include "platform/text/rich_text_label.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/objects/scene.hpp"

namespace crease {

namespace {

constexpr const char* kSubmitKeys[] = {"return", "keypad enter", "space", "gamepad a"};
constexpr const char* kBackKeys[] = {"escape", "gamepad b"};
struct Direction {
    const char* button;
    Vec2 step;  // render pixels, y down
};
constexpr Direction kDirections[] = {{"Left", {-1, 0}}, {"Right", {1, 0}}, {"Up", {0, -1}}, {"Down", {0, 1}}};

bool drawable(const Component& c) {
    const GameObject& o = c.gameObject();
    return c.enabled() && !c.pendingDestroy() && o.activeInHierarchy() && o.scene() && o.scene()->live();
}

bool within(const GameObject* object, const GameObject& ancestor) {
    for (; object; object = object->parent())
        if (object == &ancestor) return true;
    return false;
}

// Passes over disabled buttons but returns one that is not interactable, so a caller that clicks
// must test that itself.
Button* nearestButton(GameObject* object) {
    for (; object; object = object->parent())
        if (auto* b = object->getComponent<Button>(); b && b->isActiveAndEnabled()) return b;
    return nullptr;
}

Vec2 centreOf(const UiNode& node) {
    const Vec2 lo = node.min(), hi = node.max();
    return node.toPixels.apply({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2});
}

std::string withoutMarkup(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            // An opening bracket that is never closed is ordinary text and is kept.
            const std::size_t end = text.find('>', i);
            if (end != std::string::npos) {
                i = end;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

void UiInput::frameBegin(Runtime& runtime) {
    collect(runtime);
    pointer(runtime);
    keys(runtime);
    highlight();
    forget();
}

void UiInput::forget() {
    // A scene load between frames frees the components these point at.
    canvases_.clear();
    hits_.clear();
    controls_.clear();
    menu_ = nullptr;
}

// With a 1920 by 1080 window and 1280 by 720 render pixels, (960, 270) becomes (640, 540): x only
// scales, y also turns to count downwards.
Vec2 UiInput::toPixel(Runtime& runtime, Vec2 window) const {
    return {window.x / static_cast<float>(runtime.screen().width) * width_,
            (1 - window.y / static_cast<float>(runtime.screen().height)) * height_};
}

void UiInput::collect(Runtime& runtime) {
    if (const RenderService* r = Runtime::find<RenderService>()) {
        width_ = static_cast<float>(r->width());
        height_ = static_cast<float>(r->height());
    } else {
        width_ = static_cast<float>(runtime.screen().width);
        height_ = static_cast<float>(runtime.screen().height);
    }
    canvases_.clear();
    for (Canvas* c : LiveList<Canvas>::items())
        if (drawable(*c)) canvases_.push_back(c);
    // Drawing order: canvases on cameras first, then overlays; by sorting order within each.
    // Insertion sort: stable and allocation-free.
    auto before = [](Canvas* a, Canvas* b) {
        // Decided before sortingOrder, so an overlay with order 0 still lies above a camera canvas
        // with order 100.
        if ((a->renderMode == CanvasMode::ScreenSpaceOverlay) !=
            (b->renderMode == CanvasMode::ScreenSpaceOverlay))
            return b->renderMode == CanvasMode::ScreenSpaceOverlay;
        return a->sortingOrder < b->sortingOrder;
    };
    for (std::size_t i = 1; i < canvases_.size(); ++i)
        for (std::size_t k = i; k > 0 && before(canvases_[k], canvases_[k - 1]); --k)
            std::swap(canvases_[k], canvases_[k - 1]);

    hits_.clear();
    controls_.clear();
    menu_ = nullptr;
    for (Canvas* canvas : canvases_) {
        // Canvases come in drawing order and each find overwrites menu_, so the topmost marker
        // wins.
        if (auto* m = canvas->gameObject().getComponent<MenuFocus>(); m && m->enabled()) menu_ = m;
        canvas->visit(width_, height_, [&](GameObject& o, const UiNode& node) {
            for (const auto& c : o.components()) {
                if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled() && g->raycastTarget)
                    hits_.push_back({&o, node});
                else if (auto* b = dynamic_cast<Button*>(c.get()); b && b->enabled())
                    controls_.push_back({b, centreOf(node)});
                else if (auto* m = dynamic_cast<MenuFocus*>(c.get()); m && m->enabled())
                    menu_ = m;
            }
        });
    }
    // The keys reach the topmost menu's buttons that a click could reach.
    std::erase_if(controls_, [this](const Control& c) {
        // reachable searches hits_, so this has to wait until every canvas has been visited.
        return menu_ == nullptr || !c.button->interactable ||
               !within(&c.button->gameObject(), menu_->gameObject()) || !reachable(c);
    });
}

// Only the topmost hit counts: a graphic without a button blocks the buttons beneath it.
Button* UiInput::buttonAtPixel(Vec2 pixel) const {
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (it->node.contains(pixel)) return nearestButton(it->object);
    return nullptr;
}

Button* UiInput::buttonAt(Runtime& runtime, Vec2 window) {
    collect(runtime);
    Button* button = buttonAtPixel(toPixel(runtime, window));
    forget();
    return button;
}

// Tests the centre alone, so a button covered only at its edges still counts.
bool UiInput::reachable(const Control& c) const { return buttonAtPixel(c.centre) == c.button; }

void UiInput::pointer(Runtime& runtime) {
    Input& in = runtime.input();
    const Vec2 p = in.pointerPosition();
    const bool moved = p.x != lastPointer_.x || p.y != lastPointer_.y;
    lastPointer_ = p;
    // A resting pointer must not take the focus back from the keys.
    if (!moved && !in.pointerPressed() && !in.pointerReleased()) return;
    Button* under = buttonAtPixel(toPixel(runtime, p));
    if (moved) {
        hovered_ = under;
        // The focus follows only onto buttons the keys can use too; otherwise it stays where it
        // was.
        if (std::any_of(controls_.begin(), controls_.end(),
                        [under](const Control& c) { return c.button == under; }))
            focused_ = under;
    }
    if (in.pointerPressed()) {
        // Two presses without a release between them would otherwise leave the old button marked
        // as pressed.
        if (Button* old = pressed_.tryGet()) old->setPressed(false);
        pressed_ = under;
        if (under) {
            under->setPressed(true);
            // A press on a control is the control's: letting go of it launches nothing.
            in.usePointer(PointerUse::Control);
        }
    }
    if (in.pointerReleased()) {
        Button* was = pressed_.tryGet();
        // The press is cleared before click runs, and a click needs press and release on the same
        // button.
        pressed_.reset();
        if (was) was->setPressed(false);
        if (was && was == under && under->interactable) under->click();
    }
}

void UiInput::keys(Runtime& runtime) {
    // Without a menu the focus is dropped, and returning here leaves the key presses to the stage.
    if (menu_ == nullptr) {
        lastMenu_.reset();
        focused_.reset();
        return;
    }
    auto isControl = [this](const Button* b) {
        return b && std::any_of(controls_.begin(), controls_.end(),
                                [b](const Control& c) { return c.button == b; });
    };
    // A new menu, or a focused button that went away or got covered, restarts the focus at the
    // menu's first, else at the first control collected, else at nothing.
    if (!lastMenu_.refersTo(menu_) || !isControl(focused_.tryGet())) {
        Button* first = menu_->first.tryGet();
        focused_ = isControl(first) ? first : controls_.empty() ? nullptr : controls_.front().button;
    }
    lastMenu_ = menu_;

    Input& in = runtime.input();
    for (const Direction& d : kDirections) {
        if (!in.buttonPressed(d.button)) continue;
        in.consumeButton(d.button);
        move(d.step);
        // Leaves the key focus as the only highlight until the pointer moves again.
        hovered_.reset();
    }
    // Alt+Enter is the full-screen switch, not a press.
    const bool alt = in.keyHeld("left alt") || in.keyHeld("right alt");
    for (const char* key : kSubmitKeys) {
        const std::string_view k = key;
        if (!in.keyPressed(key) || (alt && (k == "return" || k == "keypad enter"))) continue;
        in.consumeKey(key);
        if (Button* f = focused_.tryGet()) f->click();
    }
    for (const char* key : kBackKeys) {
        // A back button that is missing, disabled or not interactable leaves the key unconsumed.
        Button* back = menu_->back.tryGet();
        if (!in.keyPressed(key) || back == nullptr || !back->isActiveAndEnabled() || !back->interactable)
            continue;
        in.consumeKey(key);
        back->click();
    }
}

void UiInput::move(Vec2 direction) {
    const Button* from = focused_.tryGet();
    const auto at = std::find_if(controls_.begin(), controls_.end(),
                                 [from](const Control& c) { return c.button == from; });
    if (at == controls_.end()) return;
    // The nearest button ahead, straying sideways counting double.
    Button* best = nullptr;
    float bestScore = 0;
    for (const Control& c : controls_) {
        const Vec2 v = c.centre - at->centre;
        const float ahead = v.x * direction.x + v.y * direction.y;
        // Drops buttons behind or level with the focused one, and that button itself, whose
        // distance is 0.
        if (ahead < 1) continue;
        // Going right, a button 100 ahead and level scores 100, while one 60 ahead and 30 aside
        // scores 60 + 60 = 120 and loses.
        const float score = ahead + 2 * std::abs(v.x * direction.y - v.y * direction.x);
        if (best == nullptr || score < bestScore) {
            best = c.button;
            bestScore = score;
        }
    }
    if (best) focused_ = best;
}

void UiInput::highlight() {
    // Everything is switched off before anything is switched on, so a button in both the old and
    // the new set, or in both slots, ends up lit.
    for (Ref<Button>& lit : lit_)
        if (Button* b = lit.tryGet()) b->setHighlighted(false);
    lit_[0] = hovered_;
    lit_[1] = focused_;
    for (Ref<Button>& lit : lit_)
        if (Button* b = lit.tryGet()) b->setHighlighted(true);
}

std::vector<ScreenLabel> UiInput::labels(Runtime& runtime) {
    collect(runtime);
    std::vector<ScreenLabel> out;
    const float sx = static_cast<float>(runtime.screen().width) / width_;
    const float sy = static_cast<float>(runtime.screen().height) / height_;
    for (Canvas* canvas : canvases_) {
        canvas->visit(width_, height_, [&](GameObject& o, const UiNode& node) {
            for (const auto& c : o.components()) {
                auto* label = dynamic_cast<Label*>(c.get());
                if (label == nullptr || !label->enabled() || label->drawColor().a <= 0 ||
                    label->text().empty())
                    continue;
                // The bounds start inverted and stay so when no glyph is visible, which makes the
                // test below skip the label.
                float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
                const Vec2 origin = node.min();
                for (const TextLayout::Character& ch : label->layoutIn(node.size).characters()) {
                    if (!ch.visible) continue;
                    // All four corners are needed, because under a rotated canvas any of them can
                    // be the outermost.
                    for (Vec2 corner : {ch.min, ch.max, Vec2{ch.min.x, ch.max.y}, Vec2{ch.max.x, ch.min.y}}) {
                        const Vec2 p = node.toPixels.apply(origin + corner);
                        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
                        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
                    }
                }
                if (x1 < x0) continue;
                ScreenLabel l;
                l.text = dynamic_cast<RichTextLabel*>(label) ? withoutMarkup(label->text()) : label->text();
                l.x = x0 * sx;
                // Render pixels count downwards, so y1 is the lower edge: with height_ 720, y1 700
                // and sy 1.5 the label starts 30 above the window's bottom.
                l.y = (height_ - y1) * sy;
                l.width = (x1 - x0) * sx;
                l.height = (y1 - y0) * sy;
                Button* control = nearestButton(&o);
                l.interactable = control && control->interactable &&
                                 buttonAtPixel({(x0 + x1) / 2, (y0 + y1) / 2}) == control;
                out.push_back(std::move(l));
            }
        });
    }
    forget();
    return out;
}

}  // namespace crease
