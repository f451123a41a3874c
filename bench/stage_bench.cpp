#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/allocation_counter.hpp"
#include "core/folding_script.hpp"
#include "platform/content/asset_cache.hpp"
#include "platform/content/build_list.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/backends/presentation.hpp"
#include "platform/render/render_service.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {
namespace {

// The stage with the most art and pieces; what a player waits for when it opens.
constexpr const char* kHeaviestStage = "Stage2-10";

struct StageRun {
    std::unique_ptr<Runtime> runtime;
    explicit StageRun(bool coldCaches) {
        if (coldCaches) AssetCaches::clearAll();
        runtime = std::make_unique<Runtime>(CREASE_SOURCE_ASSETS, BuildList::load(CREASE_SOURCE_ASSETS));
        installPhysics(*runtime);
        installPresentation(*runtime, PresentationBackend::Headless);
    }
    bool load() { return runtime->loadSceneNow(*runtime->buildList().resolve(kHeaviestStage)); }
    void frame() {
        runtime->frame(1.0f / 60);
        Runtime::current().requireService<RenderService>().drawFrame();
    }
};

// Cold: no art, shape, clip or sound is loaded yet, as at the game's first visit of the stage.
// Warm: everything it names was loaded before, as when the stage restarts.
void BM_StageLoad(benchmark::State& state) {
    const bool cold = state.range(0) == 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<StageRun>(cold);
        if (!cold) run->load();
        state.ResumeTiming();
        if (!run->load()) state.SkipWithError("stage did not load");
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    state.SetLabel(cold ? "cold" : "warm");
}
BENCHMARK(BM_StageLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

// Half a second into the stage, after its first pictures are drawn, as when a player folds.
constexpr int kFramesBeforeFold = 30;

FoldingScript& foldingOf(Runtime& runtime) {
    FoldingScript* folding = nullptr;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (folding == nullptr) folding = o.getComponent<FoldingScript>();
        for (const auto& c : o.children()) visit(*c);
    };
    for (const auto& root : runtime.activeScene().roots()) visit(*root);
    if (folding == nullptr) throw std::runtime_error("the stage has no fold");
    return *folding;
}

// One ordinary drawn frame of the stage; the baseline of BM_FoldFirstFrame.
void BM_StageFrame(benchmark::State& state) {
    StageRun run(false);
    run.load();
    for (int i = 0; i < kFramesBeforeFold; ++i) run.frame();
    RenderService& render = Runtime::current().requireService<RenderService>();
    const std::size_t before = bench::allocationCount();
    const std::uint64_t layers = render.layerDraws(), laid = render.interfaceLayerDraws(),
                        mends = render.layerMends();
    for (auto _ : state) run.frame();
    const auto perFrame = [&state](double n) { return n / static_cast<double>(state.iterations()); };
    state.counters["allocsPerFrame"] =
        benchmark::Counter(perFrame(static_cast<double>(bench::allocationCount() - before)));
    // How often the cached layer, and the interface over it, are drawn again: each costs a frame
    // drawn in full.
    state.counters["layerDrawsPerFrame"] =
        benchmark::Counter(perFrame(static_cast<double>(render.layerDraws() - layers)));
    // How often it is drawn again only where it changed.
    state.counters["layerMendsPerFrame"] =
        benchmark::Counter(perFrame(static_cast<double>(render.layerMends() - mends)));
    state.counters["interfaceLaysPerFrame"] =
        benchmark::Counter(perFrame(static_cast<double>(render.interfaceLayerDraws() - laid)));
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMillisecond);

// The baseline of BM_StageFrame: one opaque copy of a full-screen picture onto the same
// 1280 x 720 software picture. A lower bound for a frame: every pixel of the screen is written
// once, which a frame drawn from a cached layer still does before it draws what moves.
void BM_FullScreenCopy(benchmark::State& state) {
    auto render = RenderService::headless(1280, 720);
    SDL_Renderer* r = render->device().sdl();
    SDL_Texture* layer = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           render->width(), render->height());
    if (layer == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_SetRenderTarget(r, layer);
    SDL_SetRenderDrawColor(r, 245, 240, 225, 255);
    SDL_RenderClear(r);
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_RenderCopy(r, layer, nullptr, nullptr);
        SDL_RenderFlush(r);
    }
    SDL_DestroyTexture(layer);
}
BENCHMARK(BM_FullScreenCopy)->Unit(benchmark::kMillisecond);

// Bytes taken from the heap, where the software renderer keeps its pictures.
std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// The frame in which the stage's first fold starts, in a stage freshly opened with cold caches:
// the picture of the sheet is taken and the paper starts to turn.
void BM_FoldFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<StageRun>(true);
        run->load();
        for (int i = 0; i < kFramesBeforeFold; ++i) run->frame();
        FoldingScript& folding = foldingOf(*run->runtime);
        const std::size_t pictures =
            Runtime::current().requireService<RenderService>().device().cachedPictures();
        const std::size_t heapBefore = heapInUse();
        state.ResumeTiming();
        folding.SetDirectionFold(FoldSide::RightHalf);
        run->frame();
        state.PauseTiming();
        state.counters["picturesDrawnAnew"] = static_cast<double>(
            Runtime::current().requireService<RenderService>().device().cachedPictures() - pictures);
        state.counters["heapGrowthMiB"] = static_cast<double>(heapInUse() - heapBefore) / (1024.0 * 1024.0);
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FoldFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// A fold lasts half a second; past this many frames it has stuck.
constexpr int kMaxFoldFrames = 120;

// A frame of a fold after its first, on average over the rest of the fold, in the same stage
// and set-up as BM_FoldFirstFrame. Its baseline, and a lower bound for it: the first frame
// draws the same turning picture (the sheet, the veil, the flap and what lies over it) and
// also takes the pictures the fold turns over.
void BM_FoldFrame(benchmark::State& state) {
    std::size_t allocations = 0, frames = 0;
    for (auto _ : state) {
        StageRun run(true);
        run.load();
        for (int i = 0; i < kFramesBeforeFold; ++i) run.frame();
        foldingOf(*run.runtime).SetDirectionFold(FoldSide::RightHalf);
        run.frame();
        const std::size_t before = bench::allocationCount();
        const auto start = std::chrono::steady_clock::now();
        std::size_t turned = 0;
        for (; FoldingScript::isFolding && turned < kMaxFoldFrames; ++turned) run.frame();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        allocations += bench::allocationCount() - before;
        frames += turned;
        if (turned == 0 || FoldingScript::isFolding) {
            state.SkipWithError("the fold did not turn and end");
            return;
        }
        state.SetIterationTime(spent.count() / static_cast<double>(turned));
    }
    state.counters["allocsPerFrame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
}
BENCHMARK(BM_FoldFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace crease
