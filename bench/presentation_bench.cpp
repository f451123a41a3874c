/*
 * Compares the renderer's full frame with plain SDL calls for the same scene. StageScene builds
 * the objects, runs one frame and draws once, so both benchmarks start from a scene that has
 * already been shown. BM_RenderScene then times drawFrame, while BM_BareSDLDraw first turns the
 * components into textures, rectangles and triangle lists and times only their submission.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/allocation_counter.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/text/font.hpp"
#include "platform/render/polyline_stroke.hpp"
#include "platform/backends/presentation.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/render/render_service.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/sprite_shape_controller.hpp"
#include "platform/text/text.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {
namespace {

// A stage-like scene: 300 sprites, 20 closed sprite shapes and 50 labels on a 1280 x 720
// software picture.
struct StageScene {
    // The raw pointers below refer to components of this runtime's objects, so they are usable
    // only while it lives.
    std::unique_ptr<Runtime> runtime;
    std::vector<SpriteRenderer*> sprites;
    std::vector<SpriteShapeController*> shapes;
    std::vector<Text*> labels;

    StageScene() {
        runtime = std::make_unique<Runtime>(CREASE_SOURCE_ASSETS);
        runtime->setActiveScene(std::make_unique<Scene>("Bench", 0));
        installPresentation(*runtime, PresentationBackend::Headless);
        GameObject& cam = runtime->createObject("Camera");
        cam.setTag("MainCamera");
        cam.transform().setLocalPosition({0, 0, -10});
        cam.addComponent<Camera>();
        const char* art[] = {"art/star.svg", "art/slime.svg", "art/arrow.svg"};
        for (int i = 0; i < 300; ++i) {
            GameObject& o = runtime->createObject("Sprite");
            // Twenty columns and fifteen rows, from x -8 to 8.15 and y -4.5 to 4.6. Spacing of
            // 0.85 by 0.65 units.
            o.transform().setLocalPosition(
                {-8.0f + static_cast<float>(i % 20) * 0.85f, -4.5f + static_cast<float>(i / 20) * 0.65f, 0});
            auto& r = o.addComponent<SpriteRenderer>();
            r.sprite = Sprite::load(runtime->assetsDir() / art[i % 3], 160);
            // Seven orders against three pictures give 21 combinations, so sprites sharing a
            // picture are spread over all the orders and creation order is not drawing order.
            r.sortingOrder = i % 7;
            sprites.push_back(&r);
        }
        for (int i = 0; i < 20; ++i) {
            GameObject& o = runtime->createObject("Shape");
            // Five columns and four rows, from x -7.5 to 7.3 and y -3.5 to 3.4.
            o.transform().setLocalPosition(
                {-7.5f + static_cast<float>(i % 5) * 3.7f, -3.5f + static_cast<float>(i / 5) * 2.3f, 0});
            auto& s = o.addComponent<SpriteShapeController>();
            s.spriteShape = SpriteShape::load("shapes/hill.json");
            // Eight points, 45 degrees apart, on an ellipse 2.4 units wide and 1.4 high.
            for (int k = 0; k < 8; ++k) {
                const float a = static_cast<float>(k) / 8 * 6.2831853f;
                s.points.push_back({std::cos(a) * 1.2f, std::sin(a) * 0.7f});
            }
            shapes.push_back(&s);
        }
        GameObject& ui = runtime->createObject("UI");
        ui.addComponent<Canvas>();
        for (int i = 0; i < 50; ++i) {
            GameObject& o = runtime->createObject("Label", &ui);
            // Ten columns and five rows around the canvas centre, from x -560 to 565 and y -300 to
            // 260.
            o.transform().setLocalPosition(
                {-560.0f + static_cast<float>(i % 10) * 125, -300.0f + static_cast<float>(i / 10) * 140, 0});
            o.addComponent<RectTransform>().sizeDelta = {120, 40};
            auto& t = o.addComponent<Text>();
            t.fontSize = 22;
            t.color = {0.17f, 0.17f, 0.17f, 1};
            t.setText("Stage " + std::to_string(i + 1) + " ★");
            labels.push_back(&t);
        }
        // The components get their first frame before the first draw, and both happen here so that
        // neither falls into a benchmark's timing.
        runtime->frame(1.0f / 60);
        Runtime::current().requireService<RenderService>().drawFrame();
    }
};

// Every frame drawn in full, as the baseline does: the scene holds still, so the cached layer
// would draw it as one copy (BM_StageFrame measures that path).
void BM_RenderScene(benchmark::State& state) {
    StageScene scene;
    RenderService& render = Runtime::current().requireService<RenderService>();
    render.setLayerCaching(false);
    // Draws once with caching off before counting, since the draw in StageScene ran before the
    // setting changed.
    render.drawFrame();
    std::size_t before = bench::allocationCount();
    for (auto _ : state) render.drawFrame();
    state.counters["allocsPerFrame"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RenderScene)->Unit(benchmark::kMillisecond);

// The baseline of BM_RenderScene: the same pictures with plain SDL calls, one SDL_RenderCopyF
// per sprite and one SDL_RenderGeometry per shape fill, shape outline and label, all of it
// prepared beforehand. A lower bound for the same work: the runtime must also sort, cull, lay
// out and batch what it draws, and draws through the same SDL renderer.
void BM_BareSDLDraw(benchmark::State& state) {
    StageScene scene;
    RenderService& render = Runtime::current().requireService<RenderService>();
    RenderDevice& device = render.device();
    SDL_Renderer* r = device.sdl();
    Camera& cam = *Camera::main();
    // Must match the size of the picture drawn on, as all positions below are worked out in its
    // pixels.
    const View view = cam.view(1280, 720);

    struct Blit {
        SDL_Texture* texture;
        SDL_FRect dst;
    };
    std::vector<Blit> blits;
    for (SpriteRenderer* s : scene.sprites) {
        const Vec2 size = s->drawnSize() * view.pixelsPerUnit();
        // SDL places a copy by its top left corner, so half the size is taken off the centre: 64 x
        // 64 pixels centred on (640, 360) start at (608, 328).
        const Vec2 c = view.toPixels(s->transform().position().xy());
        blits.push_back(
            {device.sprite(*s->sprite, size), {c.x - size.x / 2, c.y - size.y / 2, size.x, size.y}});
    }
    // Holds its own vertex and index lists, so the one PolylineStroke can be rebuilt for the next
    // shape without disturbing earlier meshes.
    struct Mesh {
        SDL_Texture* texture;
        std::vector<SDL_Vertex> v;
        std::vector<int> i;
    };
    std::vector<Mesh> meshes;
    // The shapes' own triangles, made once.
    PolylineStroke stroke;
    // Each shape adds its fill and then its outline, so shape k has them at 2k and 2k + 1; the
    // drawing loop relies on this order. The null texture stands for device.white(), which is
    // passed when drawing.
    for (SpriteShapeController* s : scene.shapes) {
        const std::span<const Vec2> outline = s->pixelOutline(view);
        stroke.buildFill(outline, toSdl(s->spriteShape->fillColor));
        meshes.push_back({nullptr, stroke.vertices(), stroke.indices()});
        stroke.buildStroke(outline, s->pixelOutlineWidth(view), toSdl(s->spriteShape->outlineColor), true);
        meshes.push_back({nullptr, stroke.vertices(), stroke.indices()});
    }
    const SDL_Color ink = toSdl({0.17f, 0.17f, 0.17f, 1});
    for (Text* t : scene.labels) {
        Font& font = t->font();
        Mesh m{device.fontAtlas(font), {}, {}};
        // SDL_RenderGeometry wants texture coordinates from 0 to 1, while the glyphs' are in atlas
        // pixels: 64 in an atlas 256 wide becomes 0.25.
        const float iw = 1.0f / static_cast<float>(font.atlas()->w),
                    ih = 1.0f / static_cast<float>(font.atlas()->h);
        const Vec3 p = t->transform().localPosition();
        // The bottom left corner of the 120 x 40 label centred on p, with y turned to point down.
        // The first label, at (-560, -300), gets (20, 680).
        const Vec2 origin{640 + p.x - 60, 360 - p.y + 20};
        for (const auto& ch : t->layout().characters()) {
            if (!ch.visible) continue;
            const int base = static_cast<int>(m.v.size());
            // Layout heights grow upwards and pixels downwards, so the glyph's top comes from
            // max.y: with origin.y 680, heights 10 to 30 become pixels 670 to 650.
            const float x0 = origin.x + ch.min.x, x1 = origin.x + ch.max.x, y0 = origin.y - ch.max.y,
                        y1 = origin.y - ch.min.y;
            m.v.push_back({{x0, y0}, ink, {ch.uvMin.x * iw, ch.uvMin.y * ih}});
            m.v.push_back({{x1, y0}, ink, {ch.uvMax.x * iw, ch.uvMin.y * ih}});
            m.v.push_back({{x1, y1}, ink, {ch.uvMax.x * iw, ch.uvMax.y * ih}});
            m.v.push_back({{x0, y1}, ink, {ch.uvMin.x * iw, ch.uvMax.y * ih}});
            // Two triangles share the diagonal from the first to the third corner. base skips the
            // glyphs already added: the second visible one uses 4, 5, 6 and 4, 6, 7.
            m.i.insert(m.i.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        meshes.push_back(std::move(m));
    }
    for (auto _ : state) {
        // A null target selects the renderer's default one, whichever target was set before.
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawColor(r, 245, 240, 225, 255);
        SDL_RenderClear(r);
        // The count must match the 20 shapes of StageScene. The fill goes first so that the
        // outline lies over its edge.
        for (std::size_t k = 0; k < 20; ++k) {
            const Mesh& fillMesh = meshes[k * 2];
            const Mesh& outline = meshes[k * 2 + 1];
            SDL_RenderGeometry(r, device.white(), fillMesh.v.data(), static_cast<int>(fillMesh.v.size()),
                               fillMesh.i.data(), static_cast<int>(fillMesh.i.size()));
            SDL_RenderGeometry(r, device.white(), outline.v.data(), static_cast<int>(outline.v.size()),
                               outline.i.data(), static_cast<int>(outline.i.size()));
        }
        for (const Blit& b : blits) {
            // Colour and alpha modulation stay with a texture between calls, so both are set back
            // to neutral before each copy.
            SDL_SetTextureColorMod(b.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(b.texture, 255);
            SDL_RenderCopyF(r, b.texture, nullptr, &b.dst);
        }
        // The labels start at 40, after two meshes for each of the 20 shapes, and are drawn last
        // so that they lie on top.
        for (std::size_t k = 40; k < meshes.size(); ++k)
            SDL_RenderGeometry(r, meshes[k].texture, meshes[k].v.data(), static_cast<int>(meshes[k].v.size()),
                               meshes[k].i.data(), static_cast<int>(meshes[k].i.size()));
        // Without the flush, queued drawing could run outside the iteration that asked for it.
        SDL_RenderFlush(r);
    }
}
BENCHMARK(BM_BareSDLDraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace crease
