/*
 * Times the soft shadow and the pencil line of one outline in two ways: as triangles handed to the
 * device, or as coverage built in the device's mask and drawn in one colour. Both benchmarks draw
 * once before they read the allocation counter, so that what the first draw sets up stays out of
 * the figure.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/allocation_counter.hpp"
#include "platform/render/coverage_mask.hpp"
#include "platform/render/lighting/soft_shadow.hpp"
#include "platform/render/polyline_stroke.hpp"
#include "platform/render/render_device.hpp"
#include "platform/render/render_service.hpp"

namespace crease {
namespace {

// A doodle as a stage shows it: a lumpy loop of 12 points about 100 x 60 pixels, its shadow
// 8.6 pixels soft and its pencil line 3.6 pixels wide, on a 1280 x 720 software picture.
std::vector<Vec2> doodle() {
    std::vector<Vec2> points;
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) / 12 * 6.2831853f;
        // The radius varies between 0.92 and 1.08 of its nominal size, so points stay within 54
        // pixels of x 640 and 32.4 of y 360. The mask rectangles below rely on that.
        const float lump = 1 + 0.08f * std::sin(static_cast<float>(i) * 2.7f);
        points.push_back({640 + std::cos(a) * 50 * lump, 360 + std::sin(a) * 30 * lump});
    }
    return points;
}

constexpr float kFeather = 8.64f, kLineWidth = 3.6f;
constexpr SDL_Color kShadow{74, 59, 42, 26}, kPencil{111, 156, 196, 200};

void finish(benchmark::State& state, std::size_t allocationsBefore) {
    // Call this after the timing loop, when state.iterations() holds the final count.
    state.counters["allocsPerDraw"] =
        benchmark::Counter(static_cast<double>(bench::allocationCount() - allocationsBefore) /
                           static_cast<double>(state.iterations()));
}

// 0: blended triangles, as a GPU draws it; 1: one copy of a mask worked out on the CPU.
void BM_DoodleShadow(benchmark::State& state) {
    auto render = RenderService::headless(1280, 720);
    RenderDevice& device = render->device();
    const std::vector<Vec2> outline = doodle();
    const Vec2 offset{2.9f, 4.1f};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    const auto draw = [&] {
        if (state.range(0) == 0) {
            // clear keeps the capacity, so later draws reuse the storage the first one grew.
            vertices.clear();
            indices.clear();
            appendSoftShadow(outline, offset, kFeather, kShadow, false, vertices, indices);
            device.triangles(device.white(), vertices.data(), static_cast<int>(vertices.size()),
                             indices.data(), static_cast<int>(indices.size()));
            device.flush();
        } else {
            CoverageMask& mask = device.mask();
            // Must hold the moved and feathered outline: in x from 586 + 2.9 - 8.64 = 580.3 to 694
            // + 2.9 + 8.64 = 705.5, inside 580 to 710.
            mask.begin({580, 320, 130, 90});
            // The shadow's alpha, 26 / 255 or about 0.1, goes into the coverage, so the colour
            // below is opaque; otherwise the shadow would fade twice.
            mask.fill(outline, offset, kFeather, static_cast<float>(kShadow.a) / 255);
            device.drawMask(mask, {kShadow.r, kShadow.g, kShadow.b, 255});
        }
        // SDL may queue draw calls; flushing makes the software renderer do the pixel work inside
        // the timed iteration.
        SDL_RenderFlush(device.sdl());
    };
    draw();
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) draw();
    finish(state, before);
}
BENCHMARK(BM_DoodleShadow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DoodleLine(benchmark::State& state) {
    auto render = RenderService::headless(1280, 720);
    RenderDevice& device = render->device();
    const std::vector<Vec2> outline = doodle();
    PolylineStroke stroke;
    const auto draw = [&] {
        if (state.range(0) == 0) {
            stroke.stroke(device, outline, kLineWidth, kPencil, true);
            device.flush();
        } else {
            stroke.buildStroke(outline, kLineWidth, kPencil, true);
            CoverageMask& mask = device.mask();
            // Half the line width on each side of the outline gives x from 584.2 to 695.8, inside
            // 584 to 698.
            mask.begin({584, 324, 114, 74});
            mask.fillTriangles(stroke.vertices(), stroke.indices(), 1);
            device.drawMask(mask, kPencil);
        }
        SDL_RenderFlush(device.sdl());
    };
    draw();
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) draw();
    finish(state, before);
}
BENCHMARK(BM_DoodleLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace crease
