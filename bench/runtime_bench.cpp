#include <benchmark/benchmark.h>

#include <coroutine>
#include <memory>
#include <vector>

#include "bench/allocation_counter.hpp"
#include "bench/plain_tickers.hpp"
#include "platform/time/clock.hpp"
#include "platform/objects/component.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {
namespace {

// A component with a per-frame hook, a per-step hook and one sequence waiting a frame.
struct Ticker : Component {
    long frames = 0, steps = 0, resumes = 0;
    void start() override { startSequence("everyFrame", everyFrame()); }
    void update() override { ++frames; }
    void fixedUpdate() override { ++steps; }
    Sequence everyFrame() {
        for (;;) {
            co_await nextFrame();
            ++resumes;
        }
    }
};

// One frame of 0.02 s runs exactly one physics step.
constexpr float kFrame = Clock::kPhysicsStep;

void BM_RuntimeFrame(benchmark::State& state) {
    Runtime runtime(CREASE_SOURCE_ASSETS);
    runtime.setActiveScene(std::make_unique<Scene>("Bench", 0));
    for (int i = 0; i < state.range(0); ++i) runtime.createObject("Ticker").addComponent<Ticker>();
    for (int i = 0; i < 10; ++i) runtime.frame(kFrame);  // starts, grows the queues

    std::size_t before = bench::allocationCount();
    for (auto _ : state) runtime.frame(kFrame);
    state.counters["allocsPerFrame"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations()));
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_RuntimeFrame)->Arg(1000);

// The baseline of BM_RuntimeFrame: the same 1,000 tickers behind base pointers of two derived
// types (real virtual calls), each with a real coroutine awaiting the next frame, resumed from a
// plain list. It is a lower bound for the runtime's frame: no scene order, no error containment,
// no handles, no clock, no waits other than the next frame.
void BM_PlainLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<bench::PlainTicker>> tickers;
    std::vector<std::coroutine_handle<>> sequences;
    for (int i = 0; i < state.range(0); ++i) {
        tickers.push_back(bench::makePlainTicker(i));
        sequences.push_back(tickers.back()->sequence);
    }
    for (auto h : sequences) h.resume();  // each runs to its first wait, as a started sequence does
    std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        for (auto& t : tickers) t->fixedUpdate();
        for (auto& t : tickers) t->update();
        for (auto h : sequences) h.resume();
        benchmark::ClobberMemory();
    }
    state.counters["allocsPerFrame"] = benchmark::Counter(
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PlainLoop)->Arg(1000);

}  // namespace
}  // namespace crease
