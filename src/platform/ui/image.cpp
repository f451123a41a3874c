/*
 * Draws a user-interface picture whole or partly filled, along one axis or as a sweep around its
 * centre. drawUI picks the texture and then takes one of three paths: a whole rectangle, a cut
 * rectangle, or a radial fill gathered into one list of triangles. Shapes are worked out in the
 * node's own units with y up, and the node's transform turns them into render units last. Without
 * a sprite, a white texture takes the colour.
 */
#include "platform/ui/image.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "platform/ui/canvas.hpp"
#include "platform/render/render_device.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(Image, "Image");

ImageType FieldCodec<ImageType>::read(const Json& j, const LoadContext& ctx) {
    std::string s = FieldCodec<std::string>::read(j, ctx);
    if (s == "Simple") return ImageType::Simple;
    if (s == "Filled") return ImageType::Filled;
    ctx.fail("unknown image type '" + s + "' (Simple or Filled)");
}

FillMethod FieldCodec<FillMethod>::read(const Json& j, const LoadContext& ctx) {
    std::string s = FieldCodec<std::string>::read(j, ctx);
    if (s == "Horizontal") return FillMethod::Horizontal;
    if (s == "Vertical") return FillMethod::Vertical;
    if (s == "Radial360") return FillMethod::Radial360;
    ctx.fail("unknown fill method '" + s + "' (Horizontal, Vertical or Radial360)");
}

void Image::describe(TypeBuilder<Image>& t) {
    t.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("raycastTarget", &Image::raycastTarget)
        .field("imageType", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount)
        .field("fillClockwise", &Image::fillClockwise)
        .validate([](const Image& i) {
            // The radial fill uses this as an index into its four start angles.
            if (i.fillOrigin < 0 || i.fillOrigin > 3)
                throw std::invalid_argument("fillOrigin must be 0 to 3");
        });
}

namespace {

// Where the ray from the centre at `angle` leaves the rectangle lo..hi.
Vec2 rayToEdge(Vec2 c, Vec2 lo, Vec2 hi, float angle) {
    const Vec2 d{std::cos(angle), std::sin(angle)};
    // Takes the nearest edge the ray meets. From the centre of a rectangle reaching 50 sideways
    // and 20 up, a ray at 45 degrees meets the top first, at (20, 20). Directions near zero are
    // skipped to avoid dividing by them; a unit vector always has one larger part, so the starting
    // value is replaced.
    float t = 1e30f;
    if (d.x > 1e-6f) t = std::min(t, (hi.x - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, (lo.x - c.x) / d.x);
    if (d.y > 1e-6f) t = std::min(t, (hi.y - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, (lo.y - c.y) / d.y);
    return c + d * t;
}

}  // namespace

// Whatever drawUI comes to read from the image must be added here too, or two different pictures
// would share a key. raycastTarget is absent because it changes nothing drawn.
void Image::addPictureKey(PictureKey& key) const {
    Graphic::addPictureKey(key);
    key.add(sprite ? sprite->id() : 0);
    key.add(static_cast<std::uint64_t>(type));
    key.add(static_cast<std::uint64_t>(fillMethod));
    key.add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(fillOrigin)));
    key.add(fillAmount);
    key.add(fillClockwise);
}

void Image::drawUI(RenderDevice& device, const UiNode& node) {
    const Color col = drawColor();
    // Past this line both sides are above zero, which the texture coordinates below rely on when
    // they divide by them.
    if (col.a <= 0 || node.size.x <= 0 || node.size.y <= 0) return;
    const Affine2& m = node.toPixels;
    // The lengths of the transformed axes give the scale whatever the rotation, so the size in
    // pixels is right for turned nodes too.
    const float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    // Neither turned, skewed nor mirrored; m.d is negative because y flips between canvas and
    // render units.
    const bool upright = std::abs(m.b) < 1e-6f && std::abs(m.c) < 1e-6f && m.a > 0 && m.d < 0;
    const Vec2 pixels{node.size.x * sx * device.rasterScale(), node.size.y * sy * device.rasterScale()};
    // A fill is drawn in parts, some copied and some filled as triangles: drawn at its own size
    // they take the same pixels of the art.
    const bool exact =
        type == ImageType::Filled || (upright && sprite && device.drawsExactly(*sprite, pixels));
    SDL_Texture* tex = sprite ? device.sprite(*sprite, pixels, exact) : device.white();
    const Vec2 lo = node.min(), hi = node.max();
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    const SDL_Color c = toSdl(col);

    // A full linear fill is the same as the whole picture. A full radial one goes on and comes out
    // as four whole quarters.
    if (type == ImageType::Simple || (fillMethod != FillMethod::Radial360 && amount >= 1)) {
        if (upright) {
            // With y up in the node, its top left is the lowest x and the highest y.
            const Vec2 tl = m.apply({lo.x, hi.y}), br = m.apply({hi.x, lo.y});
            SDL_FRect dst{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
            if (sprite && exact && device.rasterScale() == 1) dst = RenderDevice::onWholePixels(dst);
            device.copy(tex, dst, 0, SDL_FLIP_NONE, col);
        } else {
            const Vec2 q[4] = {m.apply({lo.x, hi.y}), m.apply(hi), m.apply({hi.x, lo.y}), m.apply(lo)};
            device.quad(tex, q, {0, 0}, {1, 1}, c);
        }
        return;
    }
    if (amount <= 0) return;

    // Texture coordinates follow from the place in the full rectangle, so a partial fill cuts the
    // art instead of squeezing it. The second one is flipped, as art runs downwards.
    auto vertex = [&](Vec2 p) {
        const Vec2 s = m.apply(p);
        return SDL_Vertex{{s.x, s.y}, c, {(p.x - lo.x) / (hi.x - lo.x), 1 - (p.y - lo.y) / (hi.y - lo.y)}};
    };
    if (fillMethod != FillMethod::Radial360) {
        // Origin 0 fills from the left or the bottom, any other from the opposite side. For x from
        // -50 to 50 and an amount of 0.25, that keeps -50 to -25 or 25 to 50.
        Vec2 a = lo, b = hi;
        if (fillMethod == FillMethod::Horizontal) {
            if (fillOrigin == 0)
                b.x = lo.x + (hi.x - lo.x) * amount;
            else
                a.x = hi.x - (hi.x - lo.x) * amount;
        } else {
            if (fillOrigin == 0)
                b.y = lo.y + (hi.y - lo.y) * amount;
            else
                a.y = hi.y - (hi.y - lo.y) * amount;
        }
        const SDL_Vertex v[4] = {vertex({a.x, b.y}), vertex(b), vertex({b.x, a.y}), vertex(a)};
        static constexpr int idx[6] = {0, 1, 2, 0, 2, 3};
        device.triangles(tex, v, 4, idx, 6);
        return;
    }

    // Radial, by the quarters between the centre and each corner: a quarter the sweep passed
    // whole is an upright rectangle, which a software renderer copies instead of filling
    // triangles many times slower; the quarter it ends in is a fan from the centre through the
    // corner it passed, if any.
    constexpr float pi = 3.14159265358979f;
    // With y up, origins 0 to 3 start at the bottom, right, top and left.
    static constexpr float originAngle[4] = {-pi / 2, 0, pi / 2, pi};
    const float start = originAngle[fillOrigin];
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const float swept = amount * 2 * pi;
    const Vec2 centre = (lo + hi) * 0.5f;
    // The angle from the start to a point, measured in the direction of the sweep, from 0 up to a
    // full turn. Clockwise from the top, a point on the right gives a quarter turn and one on the
    // left three quarters; fmod keeps the sign, hence the added turn.
    const auto offsetOf = [&](Vec2 p) {
        float a = (std::atan2(p.y - centre.y, p.x - centre.x) - start) * dir;
        a = std::fmod(a, 2 * pi);
        return a < 0 ? a + 2 * pi : a;
    };
    // Each of the four quarters adds at most 4 vertices and 6 indices, so 16 and 24 are the most
    // used.
    SDL_Vertex v[20];
    int idx[30];
    int nv = 0, ni = 0;
    // Corners count from the current part's first vertex, so this must run before nv moves on.
    const auto add = [&](std::initializer_list<int> corners) {
        for (int k : corners) idx[ni++] = nv + k;
    };
    // Visits only the quarters the sweep has entered. An amount of 0.6 is 216 degrees: two whole
    // quarters, 36 degrees of the third, and the fourth is never reached.
    for (int q = 0; q < 4 && swept > static_cast<float>(q) * pi / 2; ++q) {
        const Vec2 from = rayToEdge(centre, lo, hi, start + dir * static_cast<float>(q) * pi / 2);
        const Vec2 to = rayToEdge(centre, lo, hi, start + dir * static_cast<float>(q + 1) * pi / 2);
        // Both points lie on the centre's axes, so their offsets add up to the corner: (0, 20) and
        // (50, 0) around a centre at 0 give (50, 20).
        const Vec2 corner = from + to - centre;
        if (swept >= static_cast<float>(q + 1) * pi / 2) {
            const float x0 = std::min(centre.x, corner.x), x1 = std::max(centre.x, corner.x);
            const float y0 = std::min(centre.y, corner.y), y1 = std::max(centre.y, corner.y);
            v[nv] = vertex({x0, y1});
            v[nv + 1] = vertex({x1, y1});
            v[nv + 2] = vertex({x1, y0});
            v[nv + 3] = vertex({x0, y0});
            // Plain white is the same anywhere: the whole of it, which copies as it should.
            if (!sprite)
                for (int k = 0; k < 4; ++k)
                    v[nv + k].tex_coord = {k == 1 || k == 2 ? 1.0f : 0.0f, k >= 2 ? 1.0f : 0.0f};
            add({0, 1, 2, 0, 2, 3});
            nv += 4;
            continue;
        }
        const Vec2 end = rayToEdge(centre, lo, hi, start + dir * swept);
        v[nv] = vertex(centre);
        v[nv + 1] = vertex(from);
        // The corner is rarely at half of the quarter. With half sizes 50 and 20, clockwise from
        // the top, it lies at about 68 degrees: a sweep of 60 needs one triangle, while one of 80
        // needs two to cover the corner.
        if (offsetOf(corner) < swept) {
            v[nv + 2] = vertex(corner);
            v[nv + 3] = vertex(end);
            add({0, 1, 2, 0, 2, 3});
            nv += 4;
        } else {
            v[nv + 2] = vertex(end);
            add({0, 1, 2});
            nv += 3;
        }
    }
    device.triangles(tex, v, nv, idx, ni);
}

}  // namespace crease
