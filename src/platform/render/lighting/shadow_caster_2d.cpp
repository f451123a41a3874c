/*
 * Draws one shifted, softened copy of an object's outline for each shining light that reaches it.
 * The outline is taken to world space for its centre and to pixels for drawing; each light's
 * castAt then gives an offset and a strength for the piece as a whole. A software device gets the
 * shadows gathered in its coverage mask and copied once, other devices get one batch of triangles.
 * The picture key follows the same choice of outline and lights as the drawing, so the two must
 * change together.
 */
#include "platform/render/lighting/shadow_caster_2d.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/objects/game_object.hpp"
#include "platform/objects/live_list.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/scene.hpp"
#include "platform/objects/transform.hpp"
#include "platform/render/lighting/light_2d.hpp"
#include "platform/render/lighting/soft_shadow.hpp"
#include "platform/render/render_device.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/sprite_shape_controller.hpp"

namespace crease {

namespace {

// Points to make room for up front. An opaque shadow takes 3n + 1 vertices, 193 for 64 points, so
// the 512 reserved in awake hold two lights' worth before growing.
constexpr std::size_t kOutlineReserve = 64;

// Shared by draw and addPictureKey, so that a light counts in the key exactly when it can throw a
// shadow.
bool shining(const Light2D& l) {
    const GameObject& o = l.gameObject();
    return l.enabled() && !l.pendingDestroy() && o.activeInHierarchy() && o.scene() && o.scene()->live() &&
           l.intensity > 0;
}

}  // namespace

void ShadowCaster2D::describe(TypeBuilder<ShadowCaster2D>& t) {
    t.field("castShadows", &ShadowCaster2D::castShadows)
        .field("shape", &ShadowCaster2D::shape)
        .field("height", &ShadowCaster2D::height)
        .field("softness", &ShadowCaster2D::softness)
        .field("color", &ShadowCaster2D::color)
        .field("opaque", &ShadowCaster2D::opaque)
        .field("sortingOrder", &ShadowCaster2D::sortingOrder)
        .validate([](const ShadowCaster2D& c) {
            if (!(c.height >= 0) || !(c.softness >= 0))
                throw std::invalid_argument("height and softness cannot be negative");
            // An empty shape is valid and means that the outline comes from elsewhere; one or two
            // points enclose no area.
            if (!c.shape.empty() && c.shape.size() < 3)
                throw std::invalid_argument("a shape needs at least 3 points, got " +
                                            std::to_string(c.shape.size()));
        });
}

void ShadowCaster2D::awake() {
    Renderable::awake();
    local_.reserve(kOutlineReserve);
    pixels_.reserve(kOutlineReserve);
    vertices_.reserve(kOutlineReserve * 8);
    indices_.reserve(kOutlineReserve * 36);
}

// Copies the points, so the caller's buffer may go afterwards. The version rises even for an
// identical outline, and an empty one hands the choice back to the object's sprite shape or
// sprite.
void ShadowCaster2D::setShape(std::span<const Vec2> outline) {
    given_.assign(outline.begin(), outline.end());
    ++shapeVersion_;
}

void ShadowCaster2D::addPictureKey(PictureKey& key) const {
    key.add(castShadows);
    key.add(height);
    key.add(softness);
    key.add(color);
    key.add(opaque);
    // Stands in for the points of given_, which are not keyed one by one.
    key.add(std::uint64_t{shapeVersion_});
    key.add(std::uint64_t{shape.size()});
    for (Vec2 p : shape) key.add(p);
    // Same order of sources as outline(): the components matter only when neither list has points.
    if (shape.empty() && given_.empty()) {
        if (auto* s = gameObject().getComponent<SpriteShapeController>()) {
            key.add(std::uint64_t{s->points.size()});
            for (Vec2 p : s->points) key.add(p);
        } else if (auto* r = gameObject().getComponent<SpriteRenderer>(); r && r->sprite) {
            key.add(r->drawnSize());
            key.add(r->sprite->pivot());
        }
    }
    // Takes in the light fields that castAt reads. A light's colour is left out because the shadow
    // is drawn in the caster's own.
    for (const Light2D* light : LiveList<Light2D>::items()) {
        if (!shining(*light)) continue;
        key.add(static_cast<const void*>(light));
        key.add(std::uint64_t{static_cast<std::uint32_t>(light->kind)});
        key.add(light->transform().position());
        key.add(light->intensity);
        key.add(light->angle);
        key.add(light->shadowLength);
        key.add(light->range);
        key.add(light->lightHeight);
    }
}

// The span looks into this object's or the component's own points, so it holds only until those
// change. Without any source it is empty, and draw then stops.
std::span<const Vec2> ShadowCaster2D::outline() {
    if (!shape.empty()) return shape;
    if (!given_.empty()) return given_;
    if (auto* s = gameObject().getComponent<SpriteShapeController>()) return s->points;
    local_.clear();
    if (auto* r = gameObject().getComponent<SpriteRenderer>(); r && r->sprite) {
        const Vec2 size = r->drawnSize(), pivot = r->sprite->pivot();
        // The pivot is a fraction of the size and lands on the object's origin: a 2 by 1 sprite
        // with pivot (0.5, 0.5) runs from (-1, -0.5) to (1, 0.5).
        const Vec2 lo{-pivot.x * size.x, -pivot.y * size.y};
        local_.insert(local_.end(), {lo, {lo.x + size.x, lo.y}, lo + size, {lo.x, lo.y + size.y}});
    }
    return local_;
}

void ShadowCaster2D::draw(RenderDevice& device, const View& view) {
    if (!castShadows || color.a <= 0) return;
    const std::span<const Vec2> local = outline();
    if (local.size() < 3) return;
    const Affine2 m = transform().worldMatrix();
    Vec2 centre;
    pixels_.clear();
    for (Vec2 p : local) {
        const Vec2 w = m.apply(p);
        centre = centre + w;
        pixels_.push_back(view.toPixels(w));
    }
    centre = centre / static_cast<float>(local.size());
    const float ppu = view.pixelsPerUnit();
    // At least one pixel, which is also the width at which the mask falls back to a plain
    // anti-aliased edge.
    const float feather = std::max(1.0f, softness * ppu);
    const SDL_Color tone = toSdl(color);
    // The shadow of each light that reaches the piece, its offset in pixels and its alpha.
    const auto eachShadow = [&](auto&& shadow) {
        for (const Light2D* light : LiveList<Light2D>::items()) {
            if (!shining(*light)) continue;
            const Light2D::Cast cast = light->castAt(centre, height);
            if (cast.strength <= 0) continue;
            // Pixels grow downwards.
            shadow(Vec2{cast.offset.x * ppu, -cast.offset.y * ppu},
                   static_cast<Uint8>(std::lround(static_cast<float>(tone.a) * cast.strength)));
        }
    };
    if (device.software()) {
        Vec2 lo = pixels_.front(), hi = lo;
        for (Vec2 p : pixels_) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        constexpr float far = std::numeric_limits<float>::infinity();
        Vec2 shadowLo{far, far}, shadowHi{-far, -far};
        // The first of two walks over the lights: the mask needs the box around all shadows before
        // any is laid.
        eachShadow([&](Vec2 offset, Uint8) {
            shadowLo = {std::min(shadowLo.x, lo.x + offset.x), std::min(shadowLo.y, lo.y + offset.y)};
            shadowHi = {std::max(shadowHi.x, hi.x + offset.x), std::max(shadowHi.y, hi.y + offset.y)};
        });
        // With no shadow the bounds are still infinite and the wrong way round, so this leaves
        // before the mask is begun.
        if (!(shadowLo.x <= shadowHi.x)) return;
        // One copy of a picture worked out here costs a fraction of the software renderer's
        // blended triangles. Under an opaque piece only what it leaves uncovered is kept.
        CoverageMask& mask = device.mask();
        // The rim is centred on the outline and so reaches half the feather outwards; a feather of
        // 16 pixels widens the box by 9.
        mask.begin(CoverageMask::boxAround(shadowLo, shadowHi, feather / 2 + 1, {view.width, view.height}));
        eachShadow([&](Vec2 offset, Uint8 alpha) {
            mask.fill(pixels_, offset, feather, static_cast<float>(alpha) / 255);
        });
        // Must follow the last fill, or a later light would darken the pixels under the piece
        // again.
        if (opaque) mask.cut(pixels_);
        // The alpha already went into the mask through fill, so the colour is passed at 255;
        // tone.a here would count it twice.
        device.drawMask(mask, {tone.r, tone.g, tone.b, 255});
        return;
    }
    // appendSoftShadow adds to what the buffers hold, so last frame's triangles have to go first.
    vertices_.clear();
    indices_.clear();
    eachShadow([&](Vec2 offset, Uint8 alpha) {
        appendSoftShadow(pixels_, offset, feather, {tone.r, tone.g, tone.b, alpha}, opaque, vertices_,
                         indices_);
    });
    if (!indices_.empty())
        device.plainTriangles(vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                              static_cast<int>(indices_.size()));
}

CREASE_COMPONENT(ShadowCaster2D, "ShadowCaster2D");

}  // namespace crease
