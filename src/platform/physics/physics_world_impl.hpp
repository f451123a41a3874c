#pragma once

// The physics world's implementation, shared by the files that implement it: pairs of
// touching colliders, the Box2D callbacks, attaching colliders to bodies, keeping up with
// transforms, and delivering contact events.

#include "platform/physics/physics_world.hpp"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/time/clock.hpp"
#include "platform/content/content_file.hpp"
#include "platform/base/errors.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/base/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/platform_effector.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/physics/surface_effector.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr std::uint64_t kBrokenChain = 0;
// Box2D's own filter is replaced by layer masks, so its group index is free to mark fixtures.
constexpr int16 kEffectorMark = 1;

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

inline Collider* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Changes whenever a transform from `o` up to (not including) `stop` changes or the chain
// itself changes. kBrokenChain when `stop` is not an ancestor.
inline std::uint64_t chainStamp(const GameObject* o, const GameObject* stop) {
    std::uint64_t h = 1469598103934665603ull;
    for (; o != stop; o = o->parent()) {
        if (o == nullptr) return kBrokenChain;
        h = (h ^ reinterpret_cast<std::uintptr_t>(o)) * 1099511628211ull;
        h = (h ^ o->transform().version()) * 1099511628211ull;
    }
    return h == kBrokenChain ? 1 : h;
}

inline Affine2 rigidPose(const GameObject& o) {
    return Affine2::trs(o.transform().position().xy(), o.transform().rotation(), {1, 1});
}

inline float area(std::span<const b2Vec2> p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const b2Vec2& u = p[i];
        const b2Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return 0.5f * a;
}

inline b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

}  // namespace

struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter, b2QueryCallback {
    enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

    // What two colliders share: how many of their fixture contacts touch, and what was last
    // reported to their components.
    struct Pair {
        Collider* a = nullptr;
        Collider* b = nullptr;
        int touching = 0;
        bool live = false;
        bool reported = false;
        bool marked = false;
        bool trigger = false;
        bool enabled = true;
        // At the start of the contact, as `a` sees it: normal from a to b, b's velocity minus a's.
        Vec2 normal;
        Vec2 relativeVelocity;
        int pointCount = 0;
        std::array<Vec2, 2> points{};
        std::array<float, 2> separations{};
    };

    struct Event {
        Kind kind;
        Ref<Collider> a, b;
        bool enabled;
        Vec2 normal, relativeVelocity;
        int pointCount;
        std::array<Vec2, 2> points;
        std::array<float, 2> separations;
    };

    explicit Impl(PhysicsWorld& owner, Vec2 gravity) : self(owner), world(toB2(gravity)) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
    }
    ~Impl() override {
        world.SetContactListener(nullptr);
        world.SetContactFilter(nullptr);
    }

    PhysicsWorld& self;
    b2World world;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Collider*> pendingAttach;
    bool attachAll = false;
    std::vector<Pair> pairs;
    std::vector<std::uint32_t> freePairs;
    std::vector<std::uint32_t> changed;
    std::vector<Event> events;
    std::vector<b2Fixture*> found;
    bool collectBodies = false;
    bool massPending = false;

    // ---- pairs ----

    std::uint32_t findPair(const Collider* a, const Collider* b) const;
    std::uint32_t newPair(Collider* a, Collider* b, bool trigger);
    static void unlist(Collider* c, std::uint32_t i);
    void freePair(std::uint32_t i);
    void mark(std::uint32_t i);
    Event eventOf(const Pair& p, Kind kind) const;

    // ---- Box2D callbacks: bookkeeping only ----

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold*) override;
    void capture(Pair& p, b2Contact* contact);
    static bool oneWayAccepts(const Collider& platform, Vec2 normalTowardsOther);
    // Wakes the dynamic bodies a moved body leaves or lands on.
    bool ReportFixture(b2Fixture* f) override;
    void wakeAround(b2Body* body);

    // ---- attachment and shapes ----

    Rigidbody2D* findBody(const Collider& c) const;
    // Box2D recomputes a body's mass from its fixtures whenever they change.
    void massChanged(Rigidbody2D& rb);
    void destroyFixtures(Collider& c);
    void detach(Collider& c);
    void attach(Collider& c);
    class FixtureBuilder;
    void build(Collider& c);

    // ---- keeping up with transforms ----

    static bool active(const Component& c);
    void syncBody(Rigidbody2D& rb, bool stepping, float dt);
    void syncCollider(Collider& c);
    void sync(bool stepping, float dt);
    static void writeBack(Rigidbody2D& rb);
    void afterStep();

    // ---- delivery ----

    template <class F>
    static void deliverTo(GameObject& target, const char* step, F&& hook);
    // Calls the hooks of the objects of `own` (its own and its body's) about `other`.
    static void deliverSide(const Event& e, Collider& own, Collider& other, bool ownIsA);
    static void deliver(const Event& e, const Collider* skip = nullptr);
    void collectEvents();
    void deliverEvents();
};

}  // namespace crease
