#pragma once

#include <SDL_rect.h>

#include <cstdint>

#include "platform/objects/component.hpp"
#include "platform/base/math_types.hpp"
#include "platform/render/renderable.hpp"
#include "platform/render/tinted.hpp"

namespace crease {

class RenderDevice;
struct UiNode;

// Base of the user-interface pictures and labels drawn by a canvas. `color` is what the scene
// and scripts set; a button multiplies it by its state colour.
class Graphic : public Component, public Tinted {
public:
    virtual void drawUI(RenderDevice& device, const UiNode& node) = 0;
    // Whether what it draws at `node` hides every pixel of a picture of this size beneath it,
    // so that what lies under it need not be drawn.
    virtual bool hidesAllBelow(const UiNode& node, float width, float height) const {
        (void)node;
        (void)width;
        (void)height;
        return false;
    }

    Color tint() const override { return color; }
    void setTint(Color c) override { color = c; }
    Color drawColor() const;
    void setStateTint(Color c) { stateTint_ = c; }
    Color stateTint() const { return stateTint_; }

    // Whether the picture may join the cached layer under what moves, as a still renderer
    // does: only a graphic whose key holds everything it draws besides its rectangle.
    virtual bool cacheable() const { return false; }
    virtual void addPictureKey(PictureKey& key) const { key.add(drawColor()); }

    Color color;
    bool raycastTarget = true;

private:
    friend class RenderService;
    Color stateTint_;
    LayerTrack layer_;
};

}  // namespace crease
