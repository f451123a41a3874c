/*
 * Holds a line's points and draws them as a stroke of even thickness. Points go through the
 * object's matrix, unless they are in world space, and then to pixels; the stroke builder makes
 * triangles of them. These are drawn directly, or on a software device laid in the shared coverage
 * mask and copied once.
 */
#include "platform/render/line_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/base/errors.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/render/render_device.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(LineRenderer, "LineRenderer");

void LineRenderer::describe(TypeBuilder<LineRenderer>& t) {
    t.field("positions", &LineRenderer::positions_)
        .field("width", &LineRenderer::width)
        .field("color", &LineRenderer::color)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("loop", &LineRenderer::loop)
        .field("sortingOrder", &LineRenderer::sortingOrder);
}

void LineRenderer::addPictureKey(PictureKey& key) const {
    key.add(width);
    key.add(color);
    key.add(useWorldSpace);
    key.add(loop);
    for (const Vec3& p : positions_) key.add(p);
}

void LineRenderer::setPositionCount(int count) {
    // Checked before the cast, which would turn a negative count into an enormous size.
    if (count < 0) throw IndexOutOfRange("a line cannot have " + std::to_string(count) + " points");
    positions_.resize(static_cast<std::size_t>(count));
}

Vec3 LineRenderer::getPosition(int index) const {
    if (index < 0 || index >= positionCount())
        throw IndexOutOfRange("point " + std::to_string(index) + " of a line with " +
                              std::to_string(positionCount()));
    return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::setPosition(int index, Vec3 position) {
    if (index < 0 || index >= positionCount())
        throw IndexOutOfRange("point " + std::to_string(index) + " of a line with " +
                              std::to_string(positionCount()));
    positions_[static_cast<std::size_t>(index)] = position;
}

void LineRenderer::draw(RenderDevice& device, const View& view) {
    if (positions_.size() < 2 || color.a <= 0) return;
    const Affine2 m = useWorldSpace ? Affine2{} : transform().worldMatrix();
    pixels_.clear();
    for (const Vec3& p : positions_) pixels_.push_back(view.toPixels(m.apply(p.xy())));
    // The square root of the determinant's size is the matrix's average scale: stretched 4 by 1, a
    // line gets twice its width all round. The absolute value allows for mirrored objects.
    const float scale = useWorldSpace ? 1.0f : std::sqrt(std::abs(m.a * m.d - m.b * m.c));
    // A line thinner than a pixel is drawn one pixel wide.
    const float thickness = std::max(1.0f, width * scale * view.pixelsPerUnit());
    if (!device.software()) {
        stroke_.stroke(device, pixels_, thickness, toSdl(color), loop);
        return;
    }
    // One copy of the line worked out here, anti-aliased: the software renderer's blended
    // triangles cost several times more.
    stroke_.buildStroke(pixels_, thickness, toSdl(color), loop);
    const std::vector<SDL_Vertex>& vertices = stroke_.vertices();
    // Nothing to draw, and front() below needs at least one vertex.
    if (stroke_.indices().empty()) return;
    Vec2 lo{vertices.front().position.x, vertices.front().position.y}, hi = lo;
    for (const SDL_Vertex& v : vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    CoverageMask& mask = device.mask();
    mask.begin(CoverageMask::boxAround(lo, hi, 1, {view.width, view.height}));
    // Laid at full opacity as one union, so overlapping pieces at the joints do not darken. The
    // colour's alpha comes in once, with drawMask.
    mask.fillTriangles(vertices, stroke_.indices(), 1);
    device.drawMask(mask, toSdl(color));
}

}  // namespace crease
