#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "platform/time/clock.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/circle_collider.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {
namespace {

// Both benchmarks build the same world: alternating circles and boxes in rows above a static
// ground, stepped a fixed number of times from the same start so that they simulate the
// same falls, impacts and resting piles.
constexpr int kSteps = 300;

Vec2 placeOf(int i) {
    return {-50.0f + static_cast<float>(i % 50) * 2.0f, 2.0f + static_cast<float>(i / 50) * 2.0f};
}

void BM_PhysicsScene(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Runtime runtime(CREASE_SOURCE_ASSETS);
    PhysicsWorld& world = installPhysics(runtime);
    GameObject& ground = runtime.createObject("Ground");
    ground.addComponent<BoxCollider>().setSize({200, 1});
    for (int i = 0; i < n; ++i) {
        GameObject& o = runtime.createObject("Body");
        o.transform().setLocalPosition(Vec3(placeOf(i)));
        o.addComponent<Rigidbody2D>();
        if (i % 2 == 0)
            o.addComponent<CircleCollider>();
        else
            o.addComponent<BoxCollider>();
    }
    world.syncTransforms();
    for (auto _ : state) world.physicsStep(runtime, Clock::kPhysicsStep);
}

// The baseline of BM_PhysicsScene: the same bodies straight in Box2D. A lower bound for the same
// work, since the runtime steps this very world and adds transform sync and contact delivery.
void BM_BareBox2D(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    b2World world({0, -9.81f});
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    b2PolygonShape groundShape;
    groundShape.SetAsBox(100, 0.5f);
    b2FixtureDef groundFixture;
    groundFixture.shape = &groundShape;
    groundFixture.density = 1;
    groundFixture.friction = 0.4f;
    ground->CreateFixture(&groundFixture);
    for (int i = 0; i < n; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(placeOf(i).x, placeOf(i).y);
        def.angularDamping = 0.05f;
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        b2FixtureDef fd;
        fd.shape = i % 2 == 0 ? static_cast<const b2Shape*>(&circle) : &box;
        fd.density = 1;
        fd.friction = 0.4f;
        body->CreateFixture(&fd);
        b2MassData md;
        body->GetMassData(&md);
        md.I /= md.mass;
        md.mass = 1;
        body->SetMassData(&md);
    }
    for (auto _ : state) world.Step(Clock::kPhysicsStep, 8, 3);
}

BENCHMARK(BM_PhysicsScene)
    ->Arg(200)
    ->Iterations(kSteps)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareBox2D)
    ->Arg(200)
    ->Iterations(kSteps)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace crease
