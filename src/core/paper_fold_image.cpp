#include "core/paper_fold_image.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "platform/objects/game_object.hpp"
#include "platform/animation/animator.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/objects/live_list.hpp"
#include "platform/render/render_device.hpp"
#include "platform/render/render_service.hpp"
#include "platform/render/renderable.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

namespace {

constexpr int kStrips = 8;  // per half of the flap; strip edges on whole pixels at 1280 x 720
constexpr float kPi = 3.14159265358979f;
// The flap's shadow reaches a little past the flap's own shadow line, so it never ends in a hard edge.
constexpr float kShadowOverreach = 0.15f;
// The shadow's darkness at the crease with the flap upright.
constexpr float kShadowAlpha = 0.35f;
// How much wider the flap's lifted edge looks than the crease, with the flap upright.
constexpr float kLiftWidening = 0.12f;
// The flap's brightness upright, edge-on to the light, and what it gains lying flat (to full).
constexpr float kUprightBrightness = 0.72f;
constexpr float kFlatBrightnessGain = 0.28f;
// The paper veil's strength over the half in the air, with the flap upright.
constexpr float kVeilAlpha = 0.45f;
// A veil fainter than this, as the flap leaves or meets the paper, moves an outline under it
// by a few levels for a frame: it is not drawn, which on a software renderer saves blending
// half the screen in the fold's first frame.
constexpr float kFaintestVeil = 1.0f / 16;

SDL_Color shade(float brightness, float alpha) {
    const auto v = static_cast<Uint8>(std::clamp(brightness, 0.0f, 1.0f) * 255.0f);
    return {v, v, v, static_cast<Uint8>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f)};
}

struct FoldPieces {
    const GameObject* sheet;
    std::span<const Ref<GameObject>> movers;
    std::span<const Renderable* const> over;

    // Whether the renderer belongs to a piece that moves: its object or an ancestor of it is one.
    bool moves(const Renderable& r) const {
        const GameObject* o = &r.gameObject();
        while (o != nullptr && o->parent() != sheet) o = o->parent();
        if (o == nullptr) return false;
        return std::any_of(movers.begin(), movers.end(),
                           [o](const Ref<GameObject>& m) { return m.refersTo(o); });
    }
    bool isOver(const Renderable& r) const { return std::find(over.begin(), over.end(), &r) != over.end(); }
};

const FoldPieces& piecesOf(const void* context) { return *static_cast<const FoldPieces*>(context); }

// A piece the fold removes is gone once the pieces have landed.
bool showsMovers(const void* pieces, const Renderable& r) { return piecesOf(pieces).moves(r); }
bool showsLanded(const void* pieces, const Renderable& r) {
    return !r.gameObject().pendingDestroy() && piecesOf(pieces).moves(r);
}
bool showsUnder(const void* pieces, const Renderable& r) {
    const FoldPieces& p = piecesOf(pieces);
    return !r.gameObject().pendingDestroy() && !p.moves(r) && !p.isOver(r);
}
bool showsOver(const void* pieces, const Renderable& r) {
    return !r.gameObject().pendingDestroy() && piecesOf(pieces).isOver(r);
}

void requireTarget(const TexturePtr& t, const char* field) {
    if (t && !t->isRenderTarget())
        throw std::invalid_argument(std::string(field) + " must be a render target");
}

}  // namespace

void PaperFoldImage::describe(TypeBuilder<PaperFoldImage>& t) {
    t.field("texture", &PaperFoldImage::texture)
        .field("flapFront", &PaperFoldImage::flapFront)
        .field("flapBack", &PaperFoldImage::flapBack)
        .field("overFlap", &PaperFoldImage::overFlap)
        .field("paperColor", &PaperFoldImage::paperColor)
        .field("foldTime", &PaperFoldImage::foldTime)
        .field("color", &PaperFoldImage::color)
        .validate([](const PaperFoldImage& p) {
            if (!(p.foldTime > 0)) throw std::invalid_argument("foldTime must be above 0");
            requireTarget(p.texture, "texture");
            requireTarget(p.flapFront, "flapFront");
            requireTarget(p.flapBack, "flapBack");
            requireTarget(p.overFlap, "overFlap");
        });
}

void PaperFoldImage::awake() { animation_ = gameObject().getComponent<Animator>(); }

namespace {

// Pictures of pieces alone are drawn over a clear black background, so that they hold their
// colour premultiplied and lay over the sheet as the pieces themselves would, see-through
// parts (a star's pulse, the slime's shine) included.
void takeAlone(Camera& camera, const TexturePtr& into, bool (*shows)(const void*, const Renderable&),
               const FoldPieces& pieces) {
    if (!into) return;
    camera.renderPart(*into, {shows, &pieces, Color{0, 0, 0, 0}});
    if (RenderService* r = Runtime::find<RenderService>()) r->device().keepColour(*into);
}

}  // namespace

void PaperFoldImage::takeFront(Camera& camera, const GameObject& sheet,
                               std::span<const Ref<GameObject>> movers) {
    takeAlone(camera, flapFront, &showsMovers, FoldPieces{&sheet, movers, {}});
}

void PaperFoldImage::takeLanded(Camera& camera, const GameObject& sheet,
                                std::span<const Ref<GameObject>> movers) {
    // What stays and draws after every piece that moves (the slime) lies over the flap; the
    // key is the camera's order: priority, then farther first, then the list's order.
    over_.clear();
    const FoldPieces find{&sheet, movers, {}};
    const auto& all = LiveList<Renderable>::items();
    auto key = [&all](std::size_t i) {
        return std::tuple{all[i]->sortingOrder, -all[i]->transform().position().z, i};
    };
    std::optional<std::tuple<std::int32_t, float, std::size_t>> top;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (find.moves(*all[i]) && (!top || key(i) > *top)) top = key(i);
    if (overFlap && top)
        for (std::size_t i = 0; i < all.size(); ++i)
            if (key(i) > *top && !find.moves(*all[i])) over_.push_back(all[i]);

    const FoldPieces pieces{&sheet, movers, over_};
    if (texture) {
        camera.renderPart(*texture, {&showsUnder, &pieces, camera.backgroundColor.withAlpha(1)});
        sheetTaken_ = true;
    }
    overPending_ = overFlap != nullptr;
    camera_ = camera;
    sheet_ = &sheet;
    movers_.assign(movers.begin(), movers.end());
    backPending_ = flapBack != nullptr;
}

void PaperFoldImage::takeLate(bool& pending, const TexturePtr& into,
                              bool (*shows)(const void*, const Renderable&)) {
    pending = false;
    Camera* camera = camera_.tryGet();
    const GameObject* sheet = sheet_.tryGet();
    if (camera == nullptr || sheet == nullptr) return;
    takeAlone(*camera, into, shows, FoldPieces{sheet, movers_, over_});
}

bool PaperFoldImage::drawOver(RenderDevice& device, const SDL_FRect& whole) {
    Camera* camera = camera_.tryGet();
    const GameObject* sheet = sheet_.tryGet();
    RenderService* r = Runtime::find<RenderService>();
    const bool screenSized = whole.x == 0 && whole.y == 0 &&
                             whole.w == static_cast<float>(overFlap->width()) &&
                             whole.h == static_cast<float>(overFlap->height());
    if (!device.software() || !screenSized || device.rasterScale() != 1 || color.a < 1 || camera == nullptr ||
        sheet == nullptr || r == nullptr)
        return false;
    const FoldPieces pieces{sheet, movers_, over_};
    r->drawPart(*camera, {&showsOver, &pieces, Color{}}, whole.w, whole.h);
    return true;
}

void PaperFoldImage::prepare() {
    RenderService* r = Runtime::find<RenderService>();
    if (r == nullptr) return;
    if (texture) r->device().prepare(*texture, false);
    for (const TexturePtr* alone : {&flapFront, &flapBack, &overFlap})
        if (*alone) r->device().prepare(**alone, true);
}

float PaperFoldImage::progress() const {
    const Animator* a = animation_.tryGet();
    if (a == nullptr || a->currentStateName().rfind("Fold", 0) != 0) return 0;
    return std::clamp(a->stateTime() / foldTime, 0.0f, 1.0f);
}

int PaperFoldImage::side() const {
    const Animator* a = animation_.tryGet();
    return a ? a->GetInteger("Direction") : 0;
}

bool PaperFoldImage::hidesAllBelow(const UiNode& node, float width, float height) const {
    const Affine2& m = node.toPixels;
    if (!texture || !sheetTaken_ || color.a < 1 || m.b != 0 || m.c != 0) return false;
    // As the sheet is copied: on whole pixels.
    const Vec2 a = m.apply({node.min().x, node.max().y}), b = m.apply({node.max().x, node.min().y});
    return std::round(std::min(a.x, b.x)) <= 0 && std::round(std::min(a.y, b.y)) <= 0 &&
           std::round(std::max(a.x, b.x)) >= width && std::round(std::max(a.y, b.y)) >= height;
}

void PaperFoldImage::drawUI(RenderDevice& device, const UiNode& node) {
    if (!texture || node.size.x <= 0 || node.size.y <= 0) return;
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
        return Vec2{center.x + axis.x * along + across.x * acrossAt,
                    center.y + axis.y * along + across.y * acrossAt};
    };
    auto uvOf = [&](Vec2 p) {
        return SDL_FPoint{(p.x - lo.x) / (hi.x - lo.x), (hi.y - p.y) / (hi.y - lo.y)};
    };
    auto vertex = [&](Vec2 at, SDL_FPoint uv, SDL_Color col) {
        const Vec2 px = m.apply(at);
        vertices_.push_back(SDL_Vertex{{px.x, px.y}, col, uv});
    };
    auto quad = [&](SDL_Texture* tex, const Vec2(&p)[4], const SDL_FPoint(&uv)[4], const SDL_Color(&col)[4]) {
        vertices_.clear();
        indices_.clear();
        for (int k = 0; k < 4; ++k) vertex(p[k], uv[k], col[k]);
        for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(i);
        device.triangles(tex, vertices_.data(), 4, indices_.data(), 6);
    };

    // The whole node on whole pixels, for the plain copies of a software renderer; none when the
    // node is turned.
    std::optional<SDL_FRect> wholeRect;
    if (device.software() && m.b == 0 && m.c == 0) {
        const Vec2 a = m.apply({lo.x, hi.y}), b = m.apply({hi.x, lo.y});
        const float x0 = std::round(std::min(a.x, b.x)), x1 = std::round(std::max(a.x, b.x));
        const float y0 = std::round(std::min(a.y, b.y)), y1 = std::round(std::max(a.y, b.y));
        if (x1 > x0 && y1 > y0) wholeRect = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
    }
    auto wholePicture = [&](const Texture& t) { return SDL_Rect{0, 0, t.width(), t.height()}; };

    // The sheet as the fold leaves it, the half the flap lifts off included.
    if (wholeRect && color.a >= 1) {
        device.copyOpaque(device.target(*texture), *wholeRect);
    } else if (wholeRect) {
        device.copy(device.target(*texture), *wholeRect, 0, SDL_FLIP_NONE, Color{1, 1, 1, color.a});
    } else {
        const Vec2 p[4] = {{lo.x, hi.y}, hi, {hi.x, lo.y}, lo};
        const SDL_FPoint uv[4] = {uvOf(p[0]), uvOf(p[1]), uvOf(p[2]), uvOf(p[3])};
        const SDL_Color white = shade(1, color.a);
        quad(device.target(*texture), p, uv, {white, white, white, white});
    }
    // A software renderer blends the colours of textured triangles slowly: there the shadow's
    // gradient, from `crease` to `far` (corners in pixels), is a run of plain fills, one for
    // each step of its darkness, as the triangles would round it.
    auto shadowByFills = [&](Vec2 crease, Vec2 far, Uint8 darkest) {
        const float from = horizontal ? crease.x : crease.y, to = horizontal ? far.x : far.y;
        const float acrossLo = std::round(horizontal ? std::min(crease.y, far.y) : std::min(crease.x, far.x));
        const float acrossHi = std::round(horizontal ? std::max(crease.y, far.y) : std::max(crease.x, far.x));
        const int steps = std::max(
            1, std::min(static_cast<int>(darkest), static_cast<int>(std::lround(std::fabs(to - from)))));
        float at = std::round(from);
        for (int k = 0; k < steps; ++k) {
            const float next =
                std::round(from + (to - from) * static_cast<float>(k + 1) / static_cast<float>(steps));
            const auto alpha = static_cast<Uint8>(
                std::lround(darkest * (1 - (static_cast<float>(k) + 0.5f) / static_cast<float>(steps))));
            const float start = std::min(at, next), length = std::fabs(next - at);
            if (length > 0 && alpha > 0)
                device.fill(horizontal ? SDL_FRect{start, acrossLo, length, acrossHi - acrossLo}
                                       : SDL_FRect{acrossLo, start, acrossHi - acrossLo, length},
                            SDL_Color{0, 0, 0, alpha});
            at = next;
        }
    };
    // The flap's shadow on the half below it, darkest at the crease.
    if (c < 0) {
        const float reach = halfAlong * std::min(1.0f, -c + kShadowOverreach);
        const Vec2 p[4] = {point(0, -halfAcross), point(-reach, -halfAcross), point(-reach, halfAcross),
                           point(0, halfAcross)};
        const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const SDL_Color dark = shade(0, kShadowAlpha * sn * color.a), clear = shade(0, 0);
        if (wholeRect)
            shadowByFills(m.apply(p[0]), m.apply(p[2]), dark.a);
        else
            quad(device.white(), p, uv, {dark, clear, clear, dark});
    }
    // The flap turns about the crease, in strips so that its perspective stays smooth: the edge
    // that lifts towards the viewer looks a little wider, and it darkens as it turns away from
    // the light. `u` runs along the axis in the flap's own frame; a piece that reaches over the
    // crease turns with the rest of it. Past the upright the back shows, where each point of
    // the landed pieces sits at -u, so that they keep their orientation.
    const bool back = c < 0;
    if (back && backPending_) takeLate(backPending_, flapBack, &showsLanded);
    const float lift = kLiftWidening * sn;
    const float light = kUprightBrightness + kFlatBrightnessGain * std::fabs(c);
    // A software renderer draws textured triangles many times slower than plain copies, so
    // there the flap is one upright copy, squeezed as it turns but without the widening of its
    // lifting edge, which strips of copies would show as steps.
    auto flapByCopy = [&](const Texture* pieces, float from, float to, SDL_Color col) {
        const Vec2 a = m.apply(point(from * c, -halfAcross)), b = m.apply(point(to * c, halfAcross));
        // On whole pixels, so that a flat flap copies 1:1.
        const float x0 = std::round(std::min(a.x, b.x)), x1 = std::round(std::max(a.x, b.x));
        const float y0 = std::round(std::min(a.y, b.y)), y1 = std::round(std::max(a.y, b.y));
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        if (dst.w < 1 || dst.h < 1) return;
        if (pieces == nullptr) {
            device.fill(dst, col);
            return;
        }
        const SDL_FPoint ua = uvOf(point(back ? -from : from, -halfAcross)),
                         ub = uvOf(point(back ? -to : to, halfAcross));
        const float tw = static_cast<float>(pieces->width()), th = static_cast<float>(pieces->height());
        const SDL_Rect src{static_cast<int>(std::lround(std::min(ua.x, ub.x) * tw)),
                           static_cast<int>(std::lround(std::min(ua.y, ub.y) * th)),
                           static_cast<int>(std::lround(std::fabs(ub.x - ua.x) * tw)),
                           static_cast<int>(std::lround(std::fabs(ub.y - ua.y) * th))};
        if (src.w < 1 || src.h < 1) return;
        int flip = SDL_FLIP_NONE;
        if ((b.x - a.x) * (ub.x - ua.x) < 0) flip |= SDL_FLIP_HORIZONTAL;
        if ((b.y - a.y) * (ub.y - ua.y) < 0) flip |= SDL_FLIP_VERTICAL;
        device.drawPremultiplied(*pieces, src, dst, static_cast<SDL_RendererFlip>(flip), col);
    };
    auto flap = [&](const Texture* pieces, float from, float to, int strips, SDL_Color col) {
        if (device.software()) {
            flapByCopy(pieces, from, to, col);
            return;
        }
        vertices_.clear();
        indices_.clear();
        for (int k = 0; k <= strips; ++k) {
            const float u = from + (to - from) * static_cast<float>(k) / static_cast<float>(strips);
            const float grow = 1 + lift * u / halfAlong;
            for (float edge : {-halfAcross, halfAcross})
                vertex(point(u * c, edge * grow), uvOf(point(back ? -u : u, edge)), col);
            if (k > 0) {
                const int b = 2 * (k - 1);
                for (int i : {b, b + 1, b + 3, b, b + 3, b + 2}) indices_.push_back(i);
            }
        }
        const int count = static_cast<int>(vertices_.size()), indexCount = static_cast<int>(indices_.size());
        if (pieces)
            device.drawPremultiplied(*pieces, vertices_.data(), count, indices_.data(), indexCount, col);
        else
            device.triangles(device.white(), vertices_.data(), count, indices_.data(), indexCount);
    };
    // A veil of paper shows the half in the air; it is clear where the flap lies flat.
    if (const float veil = kVeilAlpha * sn * paperColor.a * color.a; veil >= kFaintestVeil)
        flap(nullptr, 0, halfAlong, kStrips,
             toSdl({paperColor.r * light, paperColor.g * light, paperColor.b * light, veil}));
    if (const TexturePtr& pieces = back ? flapBack : flapFront)
        flap(pieces.get(), -halfAlong, halfAlong, 2 * kStrips, shade(light, color.a));
    // What lies over the flap: where the picture is the screen itself, drawn as the stage draws
    // it, cheaper on a software renderer than blending a picture of it; else from its picture.
    if (overFlap && wholeRect && drawOver(device, *wholeRect)) return;
    if (overFlap && overPending_) takeLate(overPending_, overFlap, &showsOver);
    if (overFlap && wholeRect) {
        device.drawPremultiplied(*overFlap, wholePicture(*overFlap), *wholeRect, SDL_FLIP_NONE,
                                 shade(1, color.a));
    } else if (overFlap) {
        vertices_.clear();
        const Vec2 p[4] = {{lo.x, hi.y}, hi, {hi.x, lo.y}, lo};
        for (const Vec2& at : p) vertex(at, uvOf(at), shade(1, color.a));
        static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
        device.drawPremultiplied(*overFlap, vertices_.data(), 4, kQuad, 6, shade(1, color.a));
    }
}

CREASE_COMPONENT(PaperFoldImage, "PaperFoldImage");

}  // namespace crease
