/*
 * Draws one textured quad over the node's rectangle, tinted by the graphic's colour and placed by
 * the node's transform.
 */
#include "platform/ui/raw_image.hpp"

#include <cmath>

#include "platform/ui/canvas.hpp"
#include "platform/render/render_device.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(RawImage, "RawImage");

void RawImage::describe(TypeBuilder<RawImage>& t) {
    t.field("texture", &RawImage::texture)
        .field("color", &RawImage::color)
        .field("raycastTarget", &RawImage::raycastTarget)
        .field("uvRect", &RawImage::uvRect);
}

void RawImage::drawUI(RenderDevice& device, const UiNode& node) {
    const Color col = drawColor();
    if (col.a <= 0 || node.size.x <= 0 || node.size.y <= 0) return;
    const Affine2& m = node.toPixels;
    // Without a texture the quad is plain colour on the device's white texture.
    SDL_Texture* tex = device.white();
    if (texture && texture->isRenderTarget()) {
        tex = device.target(*texture);
    } else if (texture) {
        // The lengths of the transform's two axes give the size on screen even when rotated, so
        // the art is requested at the resolution it is shown in.
        const float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
        tex = device.sprite(*texture->art(), {node.size.x * sx * device.rasterScale(),
                                              node.size.y * sy * device.rasterScale()});
    }
    const Vec2 lo = node.min(), hi = node.max();
    const Vec2 q[4] = {m.apply({lo.x, hi.y}), m.apply(hi), m.apply({hi.x, lo.y}), m.apply(lo)};
    // uvRect counts y from the bottom; SDL's texture rows from the top.
    const Vec2 uvMin{uvRect[0], 1 - (uvRect[1] + uvRect[3])}, uvMax{uvRect[0] + uvRect[2], 1 - uvRect[1]};
    // For uvRect 0, 0.5, 1, 0.5 the rows run from 0 to 0.5, the top half of the texture.
    device.quad(tex, q, uvMin, uvMax, toSdl(col));
}

}  // namespace crease
