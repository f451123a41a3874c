/*
 * Draws an open or closed line through points given in object space. The outline is first turned
 * into picture pixels in a member buffer, smoothed if the shape asks for it, and fill and stroke
 * then both read that buffer.
 */
#include "platform/render/sprite_shape_controller.hpp"

#include <cmath>

#include "platform/objects/game_object.hpp"
#include "platform/render/render_device.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(SpriteShapeController, "SpriteShapeController");

void SpriteShapeController::describe(TypeBuilder<SpriteShapeController>& t) {
    t.field("spriteShape", &SpriteShapeController::spriteShape)
        .field("points", &SpriteShapeController::points)
        .field("closed", &SpriteShapeController::closed)
        .field("sortingOrder", &SpriteShapeController::sortingOrder);
}

void SpriteShapeController::addPictureKey(PictureKey& key) const {
    key.add(spriteShape.get());
    key.add(closed);
    for (const Vec2& p : points) key.add(p);
}

// The span looks into pixels_, so it holds only until the next call, draw() included. It is empty
// without a shape or with fewer than two points.
std::span<const Vec2> SpriteShapeController::pixelOutline(const View& view) {
    pixels_.clear();
    if (!spriteShape || points.size() < 2) return pixels_;
    const Affine2 m = transform().worldMatrix();
    const std::size_t n = points.size();
    // Neighbours past the ends wrap round when closed and repeat the end point when open: with 4
    // points, index -1 gives 3 or 0. The second % is needed because % keeps the sign of a negative
    // index.
    auto at = [&](long i) {
        const long count = static_cast<long>(n);
        if (closed) return points[static_cast<std::size_t>(((i % count) + count) % count)];
        return points[static_cast<std::size_t>(std::clamp(i, 0L, count - 1))];
    };
    const long segments = static_cast<long>(closed ? n : n - 1);
    for (long i = 0; i < segments; ++i) {
        if (!spriteShape->smooth) {
            pixels_.push_back(view.toPixels(m.apply(at(i))));
            continue;
        }
        // Catmull-Rom through the points, 8 steps a segment.
        const Vec2 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        // Stops at t = 7/8, since t = 1 is the next segment's first point; an open spline gets its
        // end after the loop. Four smoothed points give 32 closed, 25 open.
        for (int k = 0; k < 8; ++k) {
            const float t = static_cast<float>(k) / 8, t2 = t * t, t3 = t2 * t;
            const Vec2 q = (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
                            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
                           0.5f;
            pixels_.push_back(view.toPixels(m.apply(q)));
        }
    }
    if (!closed) pixels_.push_back(view.toPixels(m.apply(points.back())));
    return pixels_;
}

float SpriteShapeController::pixelOutlineWidth(const View& view) const {
    // The square root of the area scale gives one width under uneven scaling: an object scaled 4
    // by 1 gets a line twice as wide.
    const Affine2 m = transform().worldMatrix();
    return spriteShape
               ? spriteShape->outlineWidth * std::sqrt(std::abs(m.a * m.d - m.b * m.c)) * view.pixelsPerUnit()
               : 0;
}

void SpriteShapeController::draw(RenderDevice& device, const View& view) {
    if (!spriteShape || points.size() < 2) return;
    pixelOutline(view);
    // The fill goes first so that the outline covers its edge.
    if (closed && spriteShape->fillColor.a > 0) stroke_.fill(device, pixels_, toSdl(spriteShape->fillColor));
    if (spriteShape->outlineWidth > 0 && spriteShape->outlineColor.a > 0)
        stroke_.stroke(device, pixels_, pixelOutlineWidth(view), toSdl(spriteShape->outlineColor), closed);
}

}  // namespace crease
