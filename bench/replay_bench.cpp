#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/backends/presentation.hpp"
#include "platform/backends/replay_recorder.hpp"
#include "platform/backends/scripted_input_source.hpp"
#include "platform/content/build_list.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {
namespace {

// The stage whose folds come latest: an undo of its second fold plays the most frames again.
constexpr const char* kLongestStage = "Stage2-7";
constexpr int kFramesPlayed = 500;  // past the second fold, at frame 455

// An undo of the last fold: the stage rebuilt and played, undrawn, up to the frame before it.
void BM_UndoLastFold(benchmark::State& state) {
    const auto solution = ScriptedInputSource::load(std::string(CREASE_SOURCE_ASSETS) + "/solutions/" +
                                                    kLongestStage + ".json");
    for (auto _ : state) {
        state.PauseTiming();
        auto runtime = std::make_unique<Runtime>(CREASE_SOURCE_ASSETS, BuildList::load(CREASE_SOURCE_ASSETS));
        installPhysics(*runtime);
        installPresentation(*runtime, PresentationBackend::Headless);
        ReplayRecorder& recorder = ReplayRecorder::install(
            *runtime, std::make_unique<ScriptedInputSource>(solution), ReplayHooks{}, 1);
        if (!runtime->loadSceneNow(*runtime->buildList().resolve(kLongestStage)))
            state.SkipWithError("stage did not load");
        for (int f = 0; f < kFramesPlayed; ++f) runtime->frame(1.0f / 60);
        if (recorder.undoableFolds() != 2) state.SkipWithError("the solution did not fold twice");
        state.ResumeTiming();
        recorder.requestUndo();
        recorder.betweenFrames(*runtime);
        state.PauseTiming();
        if (recorder.undoableFolds() != 1) state.SkipWithError("no fold undone");
        runtime.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoLastFold)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace crease
