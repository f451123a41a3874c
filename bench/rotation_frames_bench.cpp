/*
 * Times RotationFrames on a star drawn in memory, with a small software renderer as its target.
 * One benchmark asks for each angle once per RotationFrames object, so it pays for the turning;
 * the other alternates between two angles asked for beforehand. In both, the star and the renderer
 * are declared before the frames and so outlive them.
 */
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/allocation_counter.hpp"
#include "platform/render/rotation_frames.hpp"

namespace crease {
namespace {

// A 72 x 72 five-pointed star as a stage spins it: smooth edges, clear corners and a shaded face.
struct Star {
    static constexpr int kSize = 72;
    // Must be declared before surface, which points into this vector instead of copying it; the
    // vector must keep its storage while the surface lives.
    std::vector<Uint32> pixels = draw();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), kSize, kSize, 32, kSize * 4,
                                                              SDL_PIXELFORMAT_ARGB8888);
    ~Star() { SDL_FreeSurface(surface); }

    static bool inside(double x, double y) {
        // Even-odd test against the star's ten corners.
        double px[10], py[10];
        // Corners lie 36 degrees apart, starting straight up since y grows downwards. Even ones
        // are tips at radius 35, odd ones notches at 14; corner 0 is at (36, 1).
        for (int i = 0; i < 10; ++i) {
            const double a = std::numbers::pi * (i / 5.0 - 0.5), r = i % 2 == 0 ? 35.0 : 14.0;
            px[i] = kSize / 2.0 + r * std::cos(a);
            py[i] = kSize / 2.0 + r * std::sin(a);
        }
        bool in = false;
        // j trails i, so the first edge joins corner 9 to corner 0. The height test comes first
        // and rules out level edges, which would divide by zero.
        for (int i = 0, j = 9; i < 10; j = i++)
            if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
                in = !in;
        return in;
    }
    static std::vector<Uint32> draw() {
        std::vector<Uint32> px(kSize * kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                int covered = 0;
                // Sixteen samples in a 4 x 4 grid, at 0.125, 0.375, 0.625 and 0.875 of the pixel
                // each way, give the edges their partial alpha: 8 hits make 8 * 255 / 16 = 127.
                for (int s = 0; s < 16; ++s) covered += inside(x + (s % 4 + 0.5) / 4, y + (s / 4 + 0.5) / 4);
                const auto alpha = static_cast<Uint32>(covered * 255 / 16);
                // Green runs from 140 to 211 and blue from 40 to 111, so neither spills into the
                // next channel. Colour is not multiplied by alpha.
                px[static_cast<std::size_t>(y * kSize + x)] = alpha << 24 | 0xF0u << 16 |
                                                              static_cast<Uint32>(140 + y) << 8 |
                                                              static_cast<Uint32>(40 + x);
            }
        return px;
    }
};

// The renderer draws into screen, so screen is made first and freed last.
struct Software {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    ~Software() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(screen);
    }
};

// A frame of the star asked for the first time: turned, then laid into the picture drawn.
void BM_TurnFrame(benchmark::State& state) {
    Star star;
    Software software;
    auto frames = std::make_unique<RotationFrames>(software.renderer, *star.surface);
    int next = 0;
    const std::size_t before = bench::allocationCount();
    std::size_t rebuilt = 0;
    for (auto _ : state) {
        // Once each frame has been asked for, a new object is made with the clock stopped, so that
        // timed calls keep meeting unturned frames. Its allocations are summed in rebuilt and
        // subtracted at the end.
        if (next == frames->count()) {
            state.PauseTiming();
            const std::size_t was = bench::allocationCount();
            frames = std::make_unique<RotationFrames>(software.renderer, *star.surface);
            rebuilt += bench::allocationCount() - was;
            next = 0;
            state.ResumeTiming();
        }
        // Steps evenly through the circle: with a count of 90, the third call would ask for 360 *
        // 2 / 90 = 8 degrees.
        benchmark::DoNotOptimize(frames->nearest(360.0 * next++ / frames->count()));
    }
    state.counters["allocsPerFrame"] =
        benchmark::Counter(static_cast<double>(bench::allocationCount() - before - rebuilt) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TurnFrame)->Unit(benchmark::kMicrosecond);

// A frame turned before, laid into the picture drawn: 255 plain, below that faded.
void BM_TurnedFrameShown(benchmark::State& state) {
    Star star;
    Software software;
    RotationFrames frames(software.renderer, *star.surface);
    const auto alpha = static_cast<Uint8>(state.range(0));
    // Both angles are asked for once, at the alpha to be timed, before the loop begins.
    frames.nearest(0, alpha);
    frames.nearest(90, alpha);
    int turn = 0;
    // turn flips between 1 and 0, so the angles go 90, 0, 90 and no call repeats the one before
    // it.
    for (auto _ : state) benchmark::DoNotOptimize(frames.nearest(90.0 * (turn ^= 1), alpha));
}
BENCHMARK(BM_TurnedFrameShown)->Arg(255)->Arg(160)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace crease
