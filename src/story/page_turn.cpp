#include "story/page_turn.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

#include "platform/animation/animator.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/raw_image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace crease {

namespace {

constexpr float kPi = 3.14159265358979f;
// As the stage's fold: the turning half is darkest edge-on to the light and full bright flat.
constexpr float kUprightBrightness = 0.72f;
constexpr float kFlatBrightnessGain = 0.28f;
constexpr float kShadowAlpha = 0.3f;

// Positions along the turn run from the edge that stays (0) to the edge that lifts (1), the
// crease at 0.5; `toPage` turns such a position into the page's own x or y (0..1, y up).
struct Axis {
    bool vertical;
    bool reversed;
    float toPage(float t) const { return reversed ? 1 - t : t; }
};

Axis axisOf(int direction) {
    switch (direction) {
        case -1:
            return {false, true};  // the left half turns over to the right
        case 2:
            return {true, false};  // the top half turns down
        case -2:
            return {true, true};  // the bottom half turns up
        default:
            return {false, false};  // left: the right half turns over to the left
    }
}

struct Span {
    float lo, hi;
};

Span onPage(const Axis& axis, float from, float to) {
    const float a = axis.toPage(from), b = axis.toPage(to);
    return {std::min(a, b), std::max(a, b)};
}

// Lays the image over [from, to] of the turn's axis, across the whole page, showing the part
// [uvFrom, uvTo] of its picture there.
void place(RawImage& image, const Axis& axis, float from, float to, float uvFrom, float uvTo) {
    auto& rect = image.gameObject().requireComponent<RectTransform>();
    const Span at = onPage(axis, from, to), uv = onPage(axis, uvFrom, uvTo);
    rect.anchorMin = axis.vertical ? Vec2{0, at.lo} : Vec2{at.lo, 0};
    rect.anchorMax = axis.vertical ? Vec2{1, at.hi} : Vec2{at.hi, 1};
    rect.sizeDelta = {0, 0};
    image.uvRect = axis.vertical ? std::array<float, 4>{0, uv.lo, 1, uv.hi - uv.lo}
                                 : std::array<float, 4>{uv.lo, 0, uv.hi - uv.lo, 1};
}

void placeShadow(Image& image, const Axis& axis, float from, float to) {
    auto& rect = image.gameObject().requireComponent<RectTransform>();
    const Span at = onPage(axis, from, to);
    rect.anchorMin = axis.vertical ? Vec2{0, at.lo} : Vec2{at.lo, 0};
    rect.anchorMax = axis.vertical ? Vec2{1, at.hi} : Vec2{at.hi, 1};
    rect.sizeDelta = {0, 0};
}

}  // namespace

void PageTurn::describe(TypeBuilder<PageTurn>& t) {
    t.field("front", &PageTurn::front)
        .field("lift", &PageTurn::lift)
        .field("back", &PageTurn::back)
        .field("shadow", &PageTurn::shadow)
        .field("turnTime", &PageTurn::turnTime)
        .field("shadowWidth", &PageTurn::shadowWidth)
        .validate([](const PageTurn& p) {
            if (!(p.turnTime > 0)) throw std::invalid_argument("turnTime must be above 0");
        });
}

void PageTurn::awake() { animation_ = gameObject().getComponent<Animator>(); }

float PageTurn::progress() const {
    const Animator* a = animation_.tryGet();
    if (a == nullptr || a->currentStateName().rfind("Turn", 0) != 0) return 0;
    return std::clamp(a->stateTime() / turnTime, 0.0f, 1.0f);
}

void PageTurn::lateUpdate() {
    const float p = progress();
    const Animator* a = animation_.tryGet();
    const Axis axis = axisOf(a ? a->GetInteger("Direction") : 1);
    const bool turning = p > 0 && p < 1;
    RawImage& top = front.get();
    RawImage& rising = lift.get();
    RawImage& falling = back.get();
    Image* dark = shadow.tryGet();
    if (!turning) {
        place(top, axis, 0, 1, 0, 1);
        rising.gameObject().setActive(false);
        falling.gameObject().setActive(false);
        if (dark) dark->gameObject().setActive(false);
        return;
    }
    // The turn eases in and out; `c` is the turning half's reach from the crease, negative once
    // it has passed upright.
    const float theta = kPi * p * p * (3 - 2 * p);
    const float c = std::cos(theta), reach = 0.5f * std::fabs(c);
    const float light = kUprightBrightness + kFlatBrightnessGain * std::fabs(c);
    const bool up = c >= 0;

    place(top, axis, 0, 0.5f, 0, 0.5f);
    rising.gameObject().setActive(up);
    falling.gameObject().setActive(!up);
    RawImage& half = up ? rising : falling;
    if (up) {
        rising.texture = top.texture;
        place(rising, axis, 0.5f, 0.5f + reach, 0.5f, 1);
    } else {
        place(falling, axis, 0.5f - reach, 0.5f, 0, 0.5f);
    }
    half.color = Color{light, light, light, half.color.a};

    if (dark) {
        dark->gameObject().setActive(true);
        if (up)
            placeShadow(*dark, axis, 0.5f, std::min(1.0f, 0.5f + reach + shadowWidth));
        else
            placeShadow(*dark, axis, std::max(0.0f, 0.5f - reach - shadowWidth), 0.5f);
        dark->color = Color{0, 0, 0, kShadowAlpha * std::sin(theta)};
    }
}

CREASE_COMPONENT(PageTurn, "PageTurn");

}  // namespace crease
