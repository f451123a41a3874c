/*
 * Lays out a canvas's tree of objects and draws their graphics. Each visit starts at rootNode and
 * works down, and every node's transform is built on its parent's, so moving or scaling a parent
 * carries its children along. Nodes are computed afresh on each visit and not stored. Children of
 * a row get their nodes from layoutRow, the others from their anchors in childNode.
 */
#include "platform/ui/canvas.hpp"

#include "platform/ui/graphic.hpp"
#include "platform/objects/live_list.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

CREASE_COMPONENT(Canvas, "Canvas");

// The point is taken back into the rectangle's own units, so the test also holds for rotated and
// scaled nodes. Points on the edge count as inside.
bool UiNode::contains(Vec2 pixel) const {
    const Vec2 p = toPixels.inverse().apply(pixel);
    const Vec2 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
}

CanvasMode FieldCodec<CanvasMode>::read(const Json& j, const LoadContext& ctx) {
    std::string s = FieldCodec<std::string>::read(j, ctx);
    if (s == "ScreenSpaceOverlay") return CanvasMode::ScreenSpaceOverlay;
    if (s == "ScreenSpaceCamera") return CanvasMode::ScreenSpaceCamera;
    // No value is returned after this call, so it must not come back.
    ctx.fail("unknown render mode '" + s + "' (ScreenSpaceOverlay or ScreenSpaceCamera)");
}

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("renderMode", &Canvas::renderMode)
        .field("worldCamera", &Canvas::worldCamera)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("sortingLayerName", &Canvas::sortingLayerName)
        .field("referenceResolution", &Canvas::referenceResolution)
        .validate([](const Canvas& c) {
            // Written as a negated test so that NaN is refused too; rootNode divides by the
            // height.
            if (!(c.referenceResolution.x > 0 && c.referenceResolution.y > 0))
                throw std::invalid_argument("referenceResolution must be above 0");
        });
}

// The destructor removes as well as onDestroy, so the list keeps no pointer to a canvas freed
// without that call.
Canvas::~Canvas() { LiveList<Canvas>::remove(this); }
void Canvas::awake() { LiveList<Canvas>::add(this); }
void Canvas::onDestroy() { LiveList<Canvas>::remove(this); }

// Only the reference height sets the scale; the width in canvas units follows from the picture.
// With a reference of 1280 by 720, a picture of 2160 by 1080 gives k = 1.5 and a root of 1440 by
// 720 units. The negative k turns y up into y down, and the origin lands in the middle of the
// picture.
UiNode Canvas::rootNode(float width, float height) const {
    const float k = height / referenceResolution.y;
    UiNode root;
    root.size = {width / k, height / k};
    root.toPixels = Affine2{k, 0, 0, -k, width / 2, height / 2};
    return root;
}

// A node already placed by a row wins over the anchors. An object without a RectTransform becomes
// a rectangle of no size at its parent's centre, moved by its local position.
UiNode Canvas::childNode(const GameObject& child, const UiNode& parent, const UiNode* laidOut) {
    if (laidOut) return *laidOut;
    const auto* rt = child.getComponent<RectTransform>();
    const Vec2 anchorMin = rt ? rt->anchorMin : Vec2{0.5f, 0.5f};
    const Vec2 anchorMax = rt ? rt->anchorMax : Vec2{0.5f, 0.5f};
    const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    const Vec2 lo = parent.min();
    // The anchors are fractions of the parent's rectangle, and sizeDelta is added to the span
    // between them. In a parent 1280 wide, anchors 0 and 1 with a sizeDelta of -40 give 1240;
    // equal anchors span nothing, so sizeDelta is then the size itself.
    const Vec2 a0{lo.x + parent.size.x * anchorMin.x, lo.y + parent.size.y * anchorMin.y};
    const Vec2 a1{lo.x + parent.size.x * anchorMax.x, lo.y + parent.size.y * anchorMax.y};
    const Vec2 ref{a0.x + (a1.x - a0.x) * pivot.x, a0.y + (a1.y - a0.y) * pivot.y};
    const Transform& t = child.transform();
    UiNode node;
    node.pivot = pivot;
    node.size = (a1 - a0) + (rt ? rt->sizeDelta : Vec2{});
    node.toPixels =
        parent.toPixels * Affine2::trs(ref + t.localPosition().xy(), t.localRotation(), t.localScale().xy());
    return node;
}

// Measures the whole row first, since centred and right-aligned rows need its width to find where
// they start. The slots of inactive children stay unwritten, and visitNode returns before reading
// them.
void Canvas::layoutRow(const GameObject& parent, const HorizontalLayoutGroup& row, const UiNode& node,
                       UiNode* out, std::size_t count) {
    auto children = parent.children();
    float total = 0;
    int active = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!children[i]->activeSelf()) continue;
        const auto* rt = children[i]->getComponent<RectTransform>();
        total += rt ? rt->sizeDelta.x : 0;
        ++active;
    }
    if (active > 1) total += row.spacing * static_cast<float>(active - 1);
    const Vec2 lo = node.min(), hi = node.max();
    const float left = lo.x + row.padding[0], right = hi.x - row.padding[1];
    const float top = hi.y - row.padding[2], bottom = lo.y + row.padding[3];
    const int column = static_cast<int>(row.childAlignment) % 3,
              line = static_cast<int>(row.childAlignment) / 3;
    // Centred between -100 and 100, widths 50 and 30 with spacing 10 total 90: the first child
    // starts at -45, the second at 15.
    float x = column == 0 ? left : column == 1 ? (left + right - total) / 2 : right - total;
    for (std::size_t i = 0; i < count; ++i) {
        const GameObject& child = *children[i];
        if (!child.activeSelf()) continue;
        const auto* rt = child.getComponent<RectTransform>();
        const Vec2 size = rt ? rt->sizeDelta : Vec2{};
        const Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
        // This is the height of the pivot, not of an edge, because a node's origin is its pivot.
        const float y = line == 0   ? top - size.y * (1 - pivot.y)
                        : line == 1 ? (top + bottom) / 2 + size.y * (pivot.y - 0.5f)
                                    : bottom + size.y * pivot.y;
        UiNode& n = out[i];
        n.size = size;
        n.pivot = pivot;
        const Transform& t = child.transform();
        // The child's local position is left out: the row alone decides where it stands.
        n.toPixels =
            node.toPixels * Affine2::trs({x + size.x * pivot.x, y}, t.localRotation(), t.localScale().xy());
        x += size.x + row.spacing;
    }
}

// Counts the same graphics as draw does, enabled and not pending destruction; one that draw skips
// must not cause what lies beneath to be left out.
bool Canvas::hidesAllBelow(float width, float height) {
    bool hides = false;
    visit(width, height, [&](GameObject& object, const UiNode& node) {
        for (const auto& c : object.components()) {
            const auto* g = dynamic_cast<const Graphic*>(c.get());
            hides = hides || (g != nullptr && g->enabled() && !g->pendingDestroy() &&
                              g->hidesAllBelow(node, width, height));
        }
    });
    return hides;
}

void Canvas::draw(RenderDevice& device, float width, float height) {
    visit(width, height, [&device](GameObject& object, const UiNode& node) {
        for (const auto& c : object.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g == nullptr || !g->enabled() || g->pendingDestroy()) continue;
            Runtime::invoke(*g, "render", [&] { g->drawUI(device, node); });
        }
    });
}

}  // namespace crease
