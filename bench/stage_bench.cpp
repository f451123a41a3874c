#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/allocation_counter.hpp"
#include "platform/asset_cache.hpp"
#include "platform/build_list.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/presentation/presentation.hpp"
#include "platform/presentation/render_service.hpp"
#include "platform/runtime.hpp"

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
        RenderService::instance()->drawFrame();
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

}  // namespace
}  // namespace crease
