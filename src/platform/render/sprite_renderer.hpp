#pragma once

#include "platform/render/renderable.hpp"
#include "platform/render/sprite.hpp"
#include "platform/render/tinted.hpp"

namespace crease {

// Draws a sprite at its object, tinted by `color`, at `size` world units (the sprite's own
// size when `size` is zero), mirrored by the flips. `exactSize` draws upright art from a picture
// of its size on the screen to the pixel, for art that keeps its size (the sheet's paper): it
// is sharper, and on a software renderer a plain copy rather than a stretch.
class SpriteRenderer : public Renderable, public Tinted {
public:
    static void describe(TypeBuilder<SpriteRenderer>& t);
    void draw(RenderDevice& device, const View& view) override;
    bool cacheable() const override { return true; }
    void addPictureKey(PictureKey& key) const override;

    Color tint() const override { return color; }
    void setTint(Color c) override { color = c; }
    // The drawn size in the object's units.
    Vec2 drawnSize() const;

    SpritePtr sprite;
    Color color;
    bool flipX = false, flipY = false;
    Vec2 size;
    bool exactSize = false;
};

}  // namespace crease
