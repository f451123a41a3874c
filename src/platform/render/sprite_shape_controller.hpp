#pragma once

#include <span>
#include <vector>

#include "platform/render/polyline_stroke.hpp"
#include "platform/render/renderable.hpp"
#include "platform/render/sprite_shape.hpp"

namespace crease {

// A shape drawn along spline points in the object's space: filled when closed, outlined in
// either case, with the look of its (swappable) sprite shape.
class SpriteShapeController : public Renderable {
public:
    static void describe(TypeBuilder<SpriteShapeController>& t);
    void draw(RenderDevice& device, const View& view) override;
    bool cacheable() const override { return true; }
    void addPictureKey(PictureKey& key) const override;
    // The spline as drawn, in picture pixels (smoothed when the shape says so).
    std::span<const Vec2> pixelOutline(const View& view);
    float pixelOutlineWidth(const View& view) const;

    SpriteShapePtr spriteShape;
    std::vector<Vec2> points;
    bool closed = true;

private:
    std::vector<Vec2> pixels_;
    PolylineStroke stroke_;
};

}  // namespace crease
