/*
 * Turns a light's settings into the offset and strength of a piece's shadow, and into the tinted
 * square that a glowing point light paints. A light joins the live list in awake and leaves it in
 * onDestroy or the destructor; shadow casters walk that list and call castAt with their own
 * position and height.
 */
#include "platform/render/lighting/light_2d.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/objects/game_object.hpp"
#include "platform/objects/live_list.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/transform.hpp"
#include "platform/render/render_device.hpp"

namespace crease {

LightKind FieldCodec<LightKind>::read(const Json& j, const LoadContext& ctx) {
    const std::string s = FieldCodec<std::string>::read(j, ctx);
    if (s == "Directional") return LightKind::Directional;
    if (s == "Point") return LightKind::Point;
    ctx.fail("unknown light type '" + s + "' (Directional or Point)");
}

// The list holds plain pointers, so the entry must go even if onDestroy never ran.
Light2D::~Light2D() { LiveList<Light2D>::remove(this); }

void Light2D::awake() {
    Renderable::awake();
    LiveList<Light2D>::add(this);
}

void Light2D::onDestroy() {
    Renderable::onDestroy();
    LiveList<Light2D>::remove(this);
}

void Light2D::describe(TypeBuilder<Light2D>& t) {
    t.field("kind", &Light2D::kind)
        .field("color", &Light2D::color)
        .field("intensity", &Light2D::intensity)
        .field("angle", &Light2D::angle)
        .field("shadowLength", &Light2D::shadowLength)
        .field("range", &Light2D::range)
        .field("lightHeight", &Light2D::lightHeight)
        .field("glow", &Light2D::glow)
        .field("glowRadius", &Light2D::glowRadius)
        .field("sortingOrder", &Light2D::sortingOrder)
        .validate([](const Light2D& l) {
            // The negated comparisons make NaN fail too. castAt divides by range, and its other
            // divisor stays positive only while lightHeight is above 0.
            if (!(l.intensity >= 0) || !(l.shadowLength >= 0) || !(l.range > 0) || !(l.lightHeight > 0) ||
                !(l.glowRadius >= 0))
                throw std::invalid_argument(
                    "intensity, shadowLength and glowRadius cannot be negative; range and lightHeight must "
                    "be "
                    "above 0");
        });
}

Light2D::Cast Light2D::castAt(Vec2 at, float height) const {
    if (kind == LightKind::Directional) {
        const float a = angle / kRadToDeg;
        return {Vec2{std::cos(a), std::sin(a)} * (height * shadowLength), std::clamp(intensity, 0.0f, 1.0f)};
    }
    const Vec3 p = transform().position();
    const Vec2 d = at - p.xy();
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    const float fall = std::clamp(1 - distance / range, 0.0f, 1.0f);
    // Similar triangles: a piece `height` above the paper under a lamp `lightHeight` above it.
    const float h = std::min(height, lightHeight * 0.9f);
    // Capping h at nine tenths of lightHeight keeps the divisor above zero. With lightHeight 3,
    // range 6, shadowLength 1 and a piece of height 1 standing 2 units away, the shadow moves 2 *
    // 1 / (3 - 1) = 1 unit; fall is 2/3, so intensity 1 gives strength 0.44.
    return {d * (h / (lightHeight - h) * shadowLength), std::clamp(intensity * fall * fall, 0.0f, 1.0f)};
}

// Keys the glow's settings; angle, range and the like are keyed by the casters whose shadows they
// change.
void Light2D::addPictureKey(PictureKey& key) const {
    key.add(std::uint64_t{static_cast<std::uint32_t>(kind)});
    key.add(glow);
    key.add(intensity);
    key.add(glowRadius);
    key.add(color);
}

void Light2D::draw(RenderDevice& device, const View& view) {
    if (kind != LightKind::Point || !glow || intensity <= 0 || glowRadius <= 0) return;
    const Vec2 c = view.toPixels(transform().position().xy());
    const float r = glowRadius * view.pixelsPerUnit();
    const Vec2 corners[4] = {{c.x - r, c.y - r}, {c.x + r, c.y - r}, {c.x + r, c.y + r}, {c.x - r, c.y + r}};
    SDL_Color tint = toSdl(color);
    // Intensity 1 with an opaque colour gives 0.35 * 255, rounded to 89; the clamp keeps brighter
    // lights within a byte.
    tint.a = static_cast<Uint8>(std::lround(std::clamp(intensity * color.a * 0.35f, 0.0f, 1.0f) * 255));
    device.quad(device.softDot(), corners, {0, 0}, {1, 1}, tint);
}

CREASE_COMPONENT(Light2D, "Light2D");

}  // namespace crease
