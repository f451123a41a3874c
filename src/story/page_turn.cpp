#include "story/page_turn.hpp"

#include <algorithm>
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
constexpr float kShadowAlpha = 0.28f;

// Positions along the turn run from the edge that stays (0) to the edge that lifts (1); `toPage`
// turns such a position into the page's own x or y (0..1, y up).
struct Axis {
    bool vertical;
    bool reversed;
    float toPage(float t) const { return reversed ? 1 - t : t; }
};

Axis axisOf(int direction) {
    switch (direction) {
        case -1: return {false, true};  // the left edge lifts and moves right
        case 2: return {true, false};   // the top edge lifts and moves down
        case -2: return {true, true};   // the bottom edge lifts and moves up
        default: return {false, false};  // left: the right edge lifts and moves left
    }
}

// Lays `rect` over the part [from, to] of the turn's axis, across the whole page.
void place(RectTransform& rect, Transform& transform, const Axis& axis, float from, float to) {
    const float a = axis.toPage(from), b = axis.toPage(to);
    const float lo = std::min(a, b), hi = std::max(a, b);
    rect.anchorMin = axis.vertical ? Vec2{0, lo} : Vec2{lo, 0};
    rect.anchorMax = axis.vertical ? Vec2{1, hi} : Vec2{hi, 1};
    rect.sizeDelta = {0, 0};
    rect.pivot = {0.5f, 0.5f};
    transform.setLocalPosition({0, 0, transform.localPosition().z});
}

void showPart(RawImage& image, const Axis& axis, float from, float to) {
    const float a = axis.toPage(from), b = axis.toPage(to);
    const float lo = std::min(a, b), hi = std::max(a, b);
    image.uvRect = axis.vertical ? std::array<float, 4>{0, lo, 1, hi - lo} : std::array<float, 4>{lo, 0, hi - lo, 1};
}

}  // namespace

void PageTurn::describe(TypeBuilder<PageTurn>& t) {
    t.field("front", &PageTurn::front)
        .field("back", &PageTurn::back)
        .field("shadow", &PageTurn::shadow)
        .field("turnTime", &PageTurn::turnTime)
        .field("shadowWidth", &PageTurn::shadowWidth)
        .field("backShade", &PageTurn::backShade)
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
    // The crease eases in and out; `d` is how much of the page has been peeled.
    const float d = p * p * (3 - 2 * p);

    RawImage& top = front.get();
    place(top.gameObject().requireComponent<RectTransform>(), top.transform(), axis, 0, 1 - d);
    showPart(top, axis, 0, 1 - d);

    RawImage& flap = back.get();
    const bool turning = d > 0 && d < 1;
    flap.gameObject().setActive(turning);
    if (turning) {
        // The flap lies mirrored over the crease; the back keeps its picture the right way round,
        // as it lies once the page has turned over completely.
        const float from = std::max(0.0f, 1 - 2 * d);
        place(flap.gameObject().requireComponent<RectTransform>(), flap.transform(), axis, from, 1 - d);
        showPart(flap, axis, from - (1 - 2 * d), d);
        const float light = backShade + (1 - backShade) * std::fabs(1 - 2 * d);
        flap.color = Color{light, light, light, flap.color.a};
    }

    if (Image* s = shadow.tryGet()) {
        s->gameObject().setActive(turning);
        if (turning) {
            place(s->gameObject().requireComponent<RectTransform>(), s->transform(), axis, 1 - d,
                  std::min(1.0f, 1 - d + shadowWidth));
            s->color = Color{0, 0, 0, kShadowAlpha * std::sin(kPi * d)};
        }
    }
}

CREASE_COMPONENT(PageTurn, "PageTurn");

}  // namespace crease
