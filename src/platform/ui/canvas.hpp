#pragma once

#include <string>

#include "platform/objects/component.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/base/math_types.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/horizontal_layout_group.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class RenderDevice;

// One user-interface object's rectangle on the picture: `toPixels` maps rectangle-local canvas
// units (origin at the pivot, y up) to render units (y down).
struct UiNode {
    Affine2 toPixels;
    Vec2 size;
    Vec2 pivot{0.5f, 0.5f};
    Vec2 min() const { return {-size.x * pivot.x, -size.y * pivot.y}; }
    Vec2 max() const { return {size.x * (1 - pivot.x), size.y * (1 - pivot.y)}; }
    bool contains(Vec2 pixel) const;
};

enum class CanvasMode { ScreenSpaceOverlay, ScreenSpaceCamera };

template <>
struct FieldCodec<CanvasMode> {
    static CanvasMode read(const Json& j, const LoadContext& ctx);
};

// The root of a user interface. Its children are laid out in canvas units of the reference
// resolution, scaled to the picture's height. An overlay canvas draws over every camera; a
// canvas bound to a camera draws right after that camera's world. Higher sorting orders draw
// later; children draw in order, each after its parent.
class Canvas : public Component {
public:
    static void describe(TypeBuilder<Canvas>& t);
    ~Canvas() override;
    void awake() override;
    void onDestroy() override;

    void draw(RenderDevice& device, float width, float height);
    // Whether one of its graphics hides the whole picture beneath the canvas.
    bool hidesAllBelow(float width, float height);

    // Calls f(object, node) for the canvas's active descendants in drawing order.
    template <class F>
    void visit(float width, float height, F&& f) {
        UiNode root = rootNode(width, height);
        for (const auto& child : gameObject().children()) visitNode(*child, root, nullptr, f);
    }

    UiNode rootNode(float width, float height) const;

    CanvasMode renderMode = CanvasMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    std::int32_t sortingOrder = 0;
    std::string sortingLayerName;  // one layer for the whole picture: kept for the scenes that name one
    Vec2 referenceResolution{1280, 720};

private:
    static UiNode childNode(const GameObject& child, const UiNode& parent, const UiNode* laidOut);
    // Places the children of a horizontal layout; writes one node per child (inactive: skipped).
    static void layoutRow(const GameObject& parent, const HorizontalLayoutGroup& row, const UiNode& node,
                          UiNode* out, std::size_t count);

    template <class F>
    static void visitNode(GameObject& object, const UiNode& parent, const UiNode* laidOut, F& f) {
        if (!object.activeInHierarchy() || object.pendingDestroy()) return;
        const UiNode node = childNode(object, parent, laidOut);
        f(object, node);
        auto children = object.children();
        const auto* row = object.getComponent<HorizontalLayoutGroup>();
        if (row == nullptr) {
            for (const auto& child : children) visitNode(*child, node, nullptr, f);
            return;
        }
        constexpr std::size_t kMaxRow = 64;
        UiNode placed[kMaxRow];
        const std::size_t count = std::min(children.size(), kMaxRow);
        layoutRow(object, *row, node, placed, count);
        for (std::size_t i = 0; i < children.size(); ++i)
            visitNode(*children[i], node, i < count ? &placed[i] : nullptr, f);
    }
};

}  // namespace crease
