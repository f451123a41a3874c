/*
 * Measures how long Parabola takes to trace a launch path among the colliders of a physics world.
 * The scene is built by hand and no frame is run before the path is traced, so the transforms are
 * synced explicitly. One path is traced before counting, which leaves first-time allocations out.
 */
#include <benchmark/benchmark.h>

#include "bench/allocation_counter.hpp"
#include "mechanisms/parabola.hpp"
#include "mechanisms/slime_launch.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {
namespace {

// The preview runs every frame while the player aims: 20 segments in a stage of 50 colliders,
// aimed into a box so that the path bounces.
void BM_ParabolaPreview(benchmark::State& state) {
    Runtime runtime(CREASE_SOURCE_ASSETS);
    PhysicsWorld& world = installPhysics(runtime);
    for (int i = 0; i < 50; ++i) {
        GameObject& o = runtime.createObject("Block");
        // Ten columns from x -9 to 9 and five rows from y -4 to 4, so boxes 0.8 wide stand 1.2
        // apart.
        o.transform().setLocalPosition(
            {-9.0f + static_cast<float>(i % 10) * 2.0f, -4.0f + static_cast<float>(i / 10) * 2.0f, 0});
        o.addComponent<BoxCollider>().setSize({0.8f, 0.8f});
    }
    GameObject& launcher = runtime.createObject("Launcher");
    launcher.transform().setLocalPosition({-8, 5, 0});
    auto& fire = launcher.addComponent<SlimeLaunch>();
    fire.slime = runtime.content().loadTemplate("templates/mechanisms/launched_slime.json");
    fire.Force = 7;
    fire.directionShoot = {1, -0.3f};
    GameObject& preview = runtime.createObject("Preview", &launcher);
    auto& line = preview.addComponent<LineRenderer>();
    auto& parabola = preview.addComponent<Parabola>();
    parabola.sightLine = line;
    parabola.playerFire = fire;
    parabola.segmentScale = 0.5f;
    // The colliders were placed through their transforms, so the physics world must take over
    // those positions before a path is traced against them.
    world.syncTransforms();
    parabola.simulatePath();
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        parabola.simulatePath();
        benchmark::DoNotOptimize(line.getPosition(19));
    }
    // A total over the whole run, not a figure per iteration.
    state.counters["allocations"] = static_cast<double>(bench::allocationCount() - before);
    // Tells whether the last path met an object; at 0 the timing would describe an unobstructed
    // path.
    state.counters["hit"] = parabola.hitObject().alive() ? 1 : 0;
}
BENCHMARK(BM_ParabolaPreview)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace crease
