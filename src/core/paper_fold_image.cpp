#include "core/paper_fold_image.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/presentation/animator.hpp"
#include "platform/presentation/canvas.hpp"
#include "platform/presentation/render_device.hpp"
#include "platform/registry.hpp"

namespace crease {

namespace {

constexpr int kStrips = 16;
constexpr float kPi = 3.14159265358979f;

SDL_Color shade(float brightness, float alpha) {
    const auto v = static_cast<Uint8>(std::clamp(brightness, 0.0f, 1.0f) * 255.0f);
    return {v, v, v, static_cast<Uint8>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f)};
}

}  // namespace

void PaperFoldImage::describe(TypeBuilder<PaperFoldImage>& t) {
    t.field("texture", &PaperFoldImage::texture)
        .field("paperColor", &PaperFoldImage::paperColor)
        .field("foldTime", &PaperFoldImage::foldTime)
        .field("color", &PaperFoldImage::color)
        .validate([](const PaperFoldImage& p) {
            if (!(p.foldTime > 0)) throw std::invalid_argument("foldTime must be above 0");
        });
}

void PaperFoldImage::awake() { animation_ = gameObject().getComponent<Animator>(); }

float PaperFoldImage::progress() const {
    const Animator* a = animation_.tryGet();
    if (a == nullptr || a->currentStateName().rfind("Fold", 0) != 0) return 0;
    return std::clamp(a->stateTime() / foldTime, 0.0f, 1.0f);
}

int PaperFoldImage::side() const {
    const Animator* a = animation_.tryGet();
    return a ? a->GetInteger("Direction") : 0;
}

void PaperFoldImage::drawUI(RenderDevice& device, const UiNode& node) {
    if (!texture || node.size.x <= 0 || node.size.y <= 0) return;
    SDL_Texture* picture = texture->isRenderTarget() ? device.target(*texture) : device.white();
    const Affine2& m = node.toPixels;
    const Vec2 lo = node.min(), hi = node.max();
    const Vec2 center{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    const int s = side();
    const bool horizontal = s != 2 && s != -2;
    // `axis` points from the crease into the half that turns over; `across` runs along the crease.
    const Vec2 axis = horizontal ? Vec2{s == -1 ? -1.0f : 1.0f, 0} : Vec2{0, s == -2 ? -1.0f : 1.0f};
    const Vec2 across = horizontal ? Vec2{0, 1} : Vec2{1, 0};
    const float halfAlong = horizontal ? (hi.x - lo.x) / 2 : (hi.y - lo.y) / 2;
    const float halfAcross = horizontal ? (hi.y - lo.y) / 2 : (hi.x - lo.x) / 2;
    const float theta = kPi * progress();
    const float c = std::cos(theta), sn = std::sin(theta);

    auto point = [&](float along, float acrossAt) {
        return Vec2{center.x + axis.x * along + across.x * acrossAt, center.y + axis.y * along + across.y * acrossAt};
    };
    auto uvOf = [&](Vec2 p) { return SDL_FPoint{(p.x - lo.x) / (hi.x - lo.x), (hi.y - p.y) / (hi.y - lo.y)}; };
    auto vertex = [&](Vec2 at, SDL_FPoint uv, SDL_Color col) {
        const Vec2 px = m.apply(at);
        vertices_.push_back(SDL_Vertex{{px.x, px.y}, col, uv});
    };
    auto quad = [&](SDL_Texture* tex, const Vec2 (&p)[4], const SDL_FPoint (&uv)[4], const SDL_Color (&col)[4]) {
        vertices_.clear();
        indices_.clear();
        for (int k = 0; k < 4; ++k) vertex(p[k], uv[k], col[k]);
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(i);
        device.triangles(tex, vertices_.data(), 4, indices_.data(), 6);
    };

    const SDL_Color white = shade(1, color.a);
    // The half that stays, as it was.
    {
        const Vec2 p[4] = {point(-halfAlong, -halfAcross), point(0, -halfAcross), point(0, halfAcross),
                           point(-halfAlong, halfAcross)};
        const SDL_FPoint uv[4] = {uvOf(p[0]), uvOf(p[1]), uvOf(p[2]), uvOf(p[3])};
        quad(picture, p, uv, {white, white, white, white});
    }
    // Bare paper where the flap has lifted off.
    {
        const Vec2 p[4] = {point(0, -halfAcross), point(halfAlong, -halfAcross), point(halfAlong, halfAcross),
                           point(0, halfAcross)};
        const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const SDL_Color paper = toSdl({paperColor.r, paperColor.g, paperColor.b, paperColor.a * color.a});
        quad(device.white(), p, uv, {paper, paper, paper, paper});
    }
    // The flap's shadow on the half below it, darkest at the crease.
    if (c < 0) {
        const float reach = halfAlong * std::min(1.0f, -c + 0.15f);
        const Vec2 p[4] = {point(0, -halfAcross), point(-reach, -halfAcross), point(-reach, halfAcross),
                           point(0, halfAcross)};
        const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const SDL_Color dark = shade(0, 0.35f * sn * color.a), clear = shade(0, 0);
        quad(device.white(), p, uv, {dark, clear, clear, dark});
    }
    // The flap, in strips so that its perspective stays smooth: the edge that lifts towards
    // the viewer looks a little wider, and the paper darkens as it turns away from the light.
    vertices_.clear();
    indices_.clear();
    const float lift = 0.12f * sn;
    const SDL_Color flapColor = shade(0.72f + 0.28f * std::fabs(c), (c < 0 ? 0.82f : 1.0f) * color.a);
    for (int k = 0; k <= kStrips; ++k) {
        const float along = halfAlong * static_cast<float>(k) / kStrips;
        const float grow = 1 + lift * along / halfAlong;
        for (float edge : {-halfAcross, halfAcross}) {
            const SDL_FPoint uv = uvOf(point(along, edge));
            vertex(point(along * c, edge * grow), uv, flapColor);
        }
        if (k > 0) {
            const int b = 2 * (k - 1);
            for (int i : {b, b + 1, b + 3, b, b + 3, b + 2}) indices_.push_back(i);
        }
    }
    device.triangles(picture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

CREASE_COMPONENT(PaperFoldImage, "PaperFoldImage");

}  // namespace crease
