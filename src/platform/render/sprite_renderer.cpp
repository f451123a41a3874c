/*
 * Turns a sprite at an object's transform into one textured copy. The world matrix is taken apart
 * into scale, rotation and mirroring, because the device takes a rectangle, an angle and flips
 * rather than a matrix. The picture key gathers the sprite, colour, flips and sizes that the draw
 * reads from the component itself.
 */
#include "platform/render/sprite_renderer.hpp"

#include <cmath>

#include "platform/objects/game_object.hpp"
#include "platform/render/render_device.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(SpriteRenderer, "SpriteRenderer");

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("size", &SpriteRenderer::size)
        .field("exactSize", &SpriteRenderer::exactSize)
        .field("sortingOrder", &SpriteRenderer::sortingOrder);
}

void SpriteRenderer::addPictureKey(PictureKey& key) const {
    key.add(sprite ? sprite->id() : 0);
    key.add(color);
    key.add(flipX);
    key.add(flipY);
    key.add(size);
    key.add(exactSize);
}

Vec2 SpriteRenderer::drawnSize() const {
    // One nonzero component is enough to override the sprite's size: {2, 0} stays {2, 0}, so
    // draw() finds no height and skips the sprite.
    if (size.x != 0 || size.y != 0 || !sprite) return size;
    return sprite->worldSize();
}

void SpriteRenderer::draw(RenderDevice& device, const View& view) {
    if (!sprite || color.a <= 0) return;
    const Affine2 m = transform().worldMatrix();
    const Vec2 s = drawnSize();
    const Vec2 lo{-sprite->pivot().x * s.x, -sprite->pivot().y * s.y};
    const Vec2 hi{lo.x + s.x, lo.y + s.y};
    const float ppu = view.pixelsPerUnit();
    // Scale along the object's axes; a negative determinant is a mirror.
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    const bool mirrored = m.a * m.d - m.b * m.c < 0;
    const float w = s.x * sx * ppu, h = s.y * sy * ppu;
    if (w < 0.25f || h < 0.25f) return;
    // Centre of the drawn rectangle in the picture.
    const Vec2 c = view.toPixels(m.apply((lo + hi) * 0.5f));
    // The longer side bounds the reach from the centre at any angle, as half the diagonal is at
    // most 0.71 of it.
    const float cull = std::max(w, h);
    if (c.x + cull < 0 || c.y + cull < 0 || c.x - cull > view.width || c.y - cull > view.height) return;
    // A mirrored matrix is read as a horizontal flip plus a rotation, so its x axis is negated
    // first: a = -1, d = 1 without flipX gives angle 0 and fx set, not a turn of 180.
    float angle = -(mirrored ? std::atan2(-m.b, -m.a) : std::atan2(m.b, m.a)) * kRadToDeg;
    bool fx = flipX != mirrored, fy = flipY;
    if (std::abs(angle) < 1e-3f) angle = 0;
    const Vec2 pixels{w * view.rasterScale, h * view.rasterScale};
    const bool exact = angle == 0 && (exactSize || device.drawsExactly(*sprite, pixels));
    SDL_Texture* tex = device.sprite(*sprite, pixels, exact);
    int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
    // A mirror turns the frame by 180 degrees when both axes flip; SDL needs it as an angle.
    if (fx && fy) {
        flip = SDL_FLIP_NONE;
        angle += 180;
    }
    SDL_FRect dst{c.x - w / 2, c.y - h / 2, w, h};
    if (exact && view.rasterScale == 1) dst = RenderDevice::onWholePixels(dst);
    device.copy(tex, dst, angle, static_cast<SDL_RendererFlip>(flip), color);
}

}  // namespace crease
