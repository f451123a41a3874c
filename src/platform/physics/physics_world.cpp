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

PhysicsWorld* gCurrent = nullptr;

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr std::uint64_t kBrokenChain = 0;
// Box2D's own filter is replaced by layer masks, so its group index is free to mark fixtures.
constexpr int16 kEffectorMark = 1;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(b2Vec2 v) { return {v.x, v.y}; }

Collider* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Changes whenever a transform from `o` up to (not including) `stop` changes or the chain
// itself changes. kBrokenChain when `stop` is not an ancestor.
std::uint64_t chainStamp(const GameObject* o, const GameObject* stop) {
    std::uint64_t h = 1469598103934665603ull;
    for (; o != stop; o = o->parent()) {
        if (o == nullptr) return kBrokenChain;
        h = (h ^ reinterpret_cast<std::uintptr_t>(o)) * 1099511628211ull;
        h = (h ^ o->transform().version()) * 1099511628211ull;
    }
    return h == kBrokenChain ? 1 : h;
}

Affine2 rigidPose(const GameObject& o) {
    return Affine2::trs(o.transform().position().xy(), o.transform().rotation(), {1, 1});
}

float area(std::span<const b2Vec2> p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const b2Vec2& u = p[i];
        const b2Vec2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return 0.5f * a;
}

b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: return b2_staticBody;
        case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

}  // namespace

// ---- settings ----

PhysicsSettings readPhysicsSettings(const std::filesystem::path& assetsDir) {
    PhysicsSettings s;
    std::filesystem::path file = assetsDir / "project.json";
    if (!std::filesystem::exists(file)) return s;
    LoadContext ctx;
    ctx.file = "project.json";
    std::ifstream in(file);
    const Json j = parseContentJson(in, ctx.file);
    if (!j.is_object()) ctx.fail("expected an object");
    if (j.contains("gravity")) {
        ctx.field = "gravity";
        s.gravity = FieldCodec<Vec2>::read(j["gravity"], ctx);
        if (std::fabs(s.gravity.x) > ContentLimits::kMaxWorldExtent || std::fabs(s.gravity.y) > ContentLimits::kMaxWorldExtent)
            ctx.fail("gravity beyond " + std::to_string(static_cast<int>(ContentLimits::kMaxWorldExtent)));
    }
    if (j.contains("queriesHitTriggers")) {
        ctx.field = "queriesHitTriggers";
        s.queriesHitTriggers = FieldCodec<bool>::read(j["queriesHitTriggers"], ctx);
    }
    if (j.contains("physicsLayers")) {
        const Json& layers = j["physicsLayers"];
        ctx.field = "physicsLayers";
        if (!layers.is_object()) ctx.fail("expected {\"LayerName\": number, ...}");
        for (auto it = layers.begin(); it != layers.end(); ++it) {
            ctx.field = "physicsLayers." + it.key();
            int index = FieldCodec<int>::read(it.value(), ctx);
            if (index < 1 || index > 31) ctx.fail("layer number must be within 1..31 (0 is \"Default\")");
            s.layers[it.key()] = index;
        }
    }
    return s;
}

PhysicsWorld& installPhysics(Runtime& runtime) {
    if (runtime.service<PhysicsWorld>() != nullptr) throw std::logic_error("physics is already installed");
    PhysicsSettings settings = readPhysicsSettings(runtime.assetsDir());
    LayerNames::set(settings.layers);
    return static_cast<PhysicsWorld&>(runtime.addService(std::make_unique<PhysicsWorld>(std::move(settings))));
}

// ---- the world ----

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

    std::uint32_t findPair(const Collider* a, const Collider* b) const {
        for (std::uint32_t i : a->pairs_) {
            const Pair& p = pairs[i];
            if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return i;
        }
        return UINT32_MAX;
    }

    std::uint32_t newPair(Collider* a, Collider* b, bool trigger) {
        std::uint32_t i;
        if (!freePairs.empty()) {
            i = freePairs.back();
            freePairs.pop_back();
        } else {
            i = static_cast<std::uint32_t>(pairs.size());
            pairs.emplace_back();
        }
        Pair& p = pairs[i];
        p = Pair{};
        p.a = a;
        p.b = b;
        p.live = true;
        p.trigger = trigger;
        a->pairs_.push_back(i);
        b->pairs_.push_back(i);
        return i;
    }

    static void unlist(Collider* c, std::uint32_t i) {
        auto& l = c->pairs_;
        auto it = std::find(l.begin(), l.end(), i);
        if (it != l.end()) {
            *it = l.back();
            l.pop_back();
        }
    }

    void freePair(std::uint32_t i) {
        Pair& p = pairs[i];
        unlist(p.a, i);
        unlist(p.b, i);
        p.live = false;
        p.marked = false;
        freePairs.push_back(i);
    }

    void mark(std::uint32_t i) {
        if (pairs[i].marked) return;
        pairs[i].marked = true;
        changed.push_back(i);
    }

    Event eventOf(const Pair& p, Kind kind) const {
        Event e{kind, Ref<Collider>(p.a), Ref<Collider>(p.b), p.enabled, p.normal, p.relativeVelocity,
                kind == Kind::CollisionEnter ? p.pointCount : 0, p.points, p.separations};
        return e;
    }

    // ---- Box2D callbacks: bookkeeping only ----

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Collider* a = colliderOf(fa);
        const Collider* b = colliderOf(fb);
        if (a == nullptr || b == nullptr) return true;
        return a->collidesWith_.contains(b->layer_.index) && b->collidesWith_.contains(a->layer_.index);
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider* a = colliderOf(fa);
        Collider* b = colliderOf(fb);
        if (a == nullptr || b == nullptr) return;
        std::uint32_t i = findPair(a, b);
        if (i == UINT32_MAX) i = newPair(a, b, fa->IsSensor() || fb->IsSensor());
        Pair& p = pairs[i];
        if (p.touching++ == 0 && !p.reported) capture(p, contact);
        mark(i);
    }

    void EndContact(b2Contact* contact) override {
        Collider* a = colliderOf(contact->GetFixtureA());
        Collider* b = colliderOf(contact->GetFixtureB());
        if (a == nullptr || b == nullptr) return;
        std::uint32_t i = findPair(a, b);
        if (i == UINT32_MAX || pairs[i].touching == 0) return;
        --pairs[i].touching;
        mark(i);
    }

    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        // Fixtures of effector colliders carry a mark, so that other contacts cost no lookup.
        if (contact->GetFixtureA()->GetFilterData().groupIndex != kEffectorMark &&
            contact->GetFixtureB()->GetFilterData().groupIndex != kEffectorMark)
            return;
        Collider* a = colliderOf(contact->GetFixtureA());
        Collider* b = colliderOf(contact->GetFixtureB());
        if (a == nullptr || b == nullptr) return;
        std::uint32_t i = findPair(a, b);
        if (i != UINT32_MAX && !pairs[i].enabled) {
            contact->SetEnabled(false);
            return;
        }
        float speed = 0;
        for (Collider* c : {a, b}) {
            if (!c->usedByEffector_) continue;
            if (auto* e = c->gameObject().getComponent<SurfaceEffector>(); e && e->isActiveAndEnabled())
                speed = e->speed();
        }
        // The tangent speed is signed along the contact tangent, which turns the same way round
        // the belt whichever fixture Box2D calls A.
        contact->SetTangentSpeed(speed);
    }

    void capture(Pair& p, b2Contact* contact) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        bool flipped = colliderOf(contact->GetFixtureA()) != p.a;
        Vec2 n = fromB2(wm.normal);
        if (flipped) n = -n;
        p.normal = n;
        p.pointCount = contact->GetManifold()->pointCount;
        for (int k = 0; k < p.pointCount && k < 2; ++k) {
            p.points[k] = fromB2(wm.points[k]);
            p.separations[k] = wm.separations[k];
        }
        const b2Body* ba = contact->GetFixtureA()->GetBody();
        const b2Body* bb = contact->GetFixtureB()->GetBody();
        Vec2 rel = fromB2(bb->GetLinearVelocity() - ba->GetLinearVelocity());
        p.relativeVelocity = flipped ? -rel : rel;
        p.enabled = true;
        if (p.trigger) return;
        if (!oneWayAccepts(*p.a, n) || !oneWayAccepts(*p.b, -n)) p.enabled = false;
    }

    static bool oneWayAccepts(const Collider& platform, Vec2 normalTowardsOther) {
        if (!platform.usedByEffector_) return true;
        const auto* e = platform.gameObject().getComponent<PlatformEffector>();
        return e == nullptr || !e->isActiveAndEnabled() || e->acceptsNormal(normalTowardsOther);
    }

    // Wakes the dynamic bodies a moved body leaves or lands on.
    bool ReportFixture(b2Fixture* f) override {
        if (collectBodies) {
            found.push_back(f);
            return true;
        }
        f->GetBody()->SetAwake(true);
        return true;
    }

    void wakeAround(b2Body* body) {
        for (b2ContactEdge* ce = body->GetContactList(); ce != nullptr; ce = ce->next) ce->other->SetAwake(true);
        collectBodies = false;
        for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
            world.QueryAABB(this, f->GetAABB(0));
    }

    // ---- attachment and shapes ----

    Rigidbody2D* findBody(const Collider& c) const {
        for (const GameObject* o = &c.gameObject(); o != nullptr; o = o->parent())
            if (auto* rb = o->getComponent<Rigidbody2D>(); rb != nullptr && rb->world_ == &self) return rb;
        return nullptr;
    }

    // Box2D recomputes a body's mass from its fixtures whenever they change.
    void massChanged(Rigidbody2D& rb) {
        rb.massDirty_ = true;
        massPending = true;
    }

    void destroyFixtures(Collider& c) {
        for (b2Fixture* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
        c.fixtures_.clear();
        c.built_ = false;
        if (c.body_ != nullptr) massChanged(*c.body_);
    }

    void detach(Collider& c) {
        destroyFixtures(c);
        if (c.ownBody_ != nullptr) {
            world.DestroyBody(c.ownBody_);
            c.ownBody_ = nullptr;
        }
        if (c.body_ != nullptr) {
            auto& l = c.body_->colliders_;
            l.erase(std::remove(l.begin(), l.end(), &c), l.end());
            c.body_ = nullptr;
        }
    }

    void attach(Collider& c) {
        Rigidbody2D* want = findBody(c);
        if (want == c.body_) return;
        detach(c);
        c.body_ = want;
        if (want != nullptr) want->colliders_.push_back(&c);
        c.shapeDirty_ = true;
    }

    class FixtureBuilder final : public ShapeSink {
    public:
        FixtureBuilder(Collider& c, b2Body& body, const Affine2& toBody) : c_(c), body_(body), m_(toBody) {
            radiusScale_ = std::max(std::hypot(m_.a, m_.b), std::hypot(m_.c, m_.d));
        }
        // Scales composed down the tree can carry geometry that passed its own checks far
        // beyond what Box2D can handle; such a shape is left out.
        bool tooFar() const { return tooFar_; }

        void circle(Vec2 center, float radius) override {
            b2CircleShape s;
            s.m_p = toB2(m_.apply(center));
            s.m_radius = radius * radiusScale_;
            if (s.m_radius < 1e-4f) return;
            if (!sane(s.m_p) || !sane({s.m_radius, 0})) return;
            add(s);
        }
        void convex(std::span<const Vec2> points) override {
            if (points.size() < 3 || points.size() > b2_maxPolygonVertices)
                throw std::logic_error("a convex collider piece needs 3 to 8 points");
            std::array<b2Vec2, b2_maxPolygonVertices> v;
            std::size_t n = 0;
            for (Vec2 p : points) {
                b2Vec2 q = toB2(m_.apply(p));
                if (!sane(q)) return;
                // Box2D welds points closer than half a linear slop; drop them first.
                if (n > 0 && b2DistanceSquared(q, v[n - 1]) < 1e-5f) continue;
                v[n++] = q;
            }
            if (n > 1 && b2DistanceSquared(v[0], v[n - 1]) < 1e-5f) --n;
            if (n < 3 || std::fabs(area(std::span<const b2Vec2>(v.data(), n))) < 1e-5f) return;
            b2PolygonShape s;
            s.Set(v.data(), static_cast<int32>(n));
            add(s);
        }
        void edge(Vec2 a, Vec2 b) override {
            b2Vec2 p = toB2(m_.apply(a)), q = toB2(m_.apply(b));
            if (!sane(p) || !sane(q)) return;
            if (b2DistanceSquared(p, q) < 1e-5f) return;
            b2EdgeShape s;
            s.SetTwoSided(p, q);
            add(s);
        }

    private:
        static constexpr float kMaxBodyExtent = ContentLimits::kMaxWorldExtent * 100;
        bool sane(b2Vec2 v) {
            if (std::fabs(v.x) <= kMaxBodyExtent && std::fabs(v.y) <= kMaxBodyExtent) return true;
            tooFar_ = true;
            return false;
        }
        void add(const b2Shape& shape) {
            b2FixtureDef d;
            d.shape = &shape;
            d.density = c_.density_;
            d.friction = c_.friction_;
            d.restitution = c_.bounciness_;
            d.isSensor = c_.isTrigger_;
            if (c_.usedByEffector_) d.filter.groupIndex = kEffectorMark;
            d.userData.pointer = reinterpret_cast<std::uintptr_t>(&c_);
            c_.fixtures_.push_back(body_.CreateFixture(&d));
        }
        Collider& c_;
        b2Body& body_;
        Affine2 m_;
        float radiusScale_ = 1;
        bool tooFar_ = false;
    };

    void build(Collider& c) {
        destroyFixtures(c);
        GameObject& x = c.gameObject();
        b2Body* target;
        Affine2 toBody;
        if (c.body_ != nullptr) {
            GameObject& y = c.body_->gameObject();
            target = c.body_->body_;
            toBody = rigidPose(y).inverse() * x.transform().worldMatrix();
            c.stamp_ = chainStamp(&x, &y);
            massChanged(*c.body_);
        } else {
            Affine2 pose = rigidPose(x);
            if (c.ownBody_ == nullptr) {
                b2BodyDef def;
                def.type = b2_staticBody;
                def.position.Set(pose.tx, pose.ty);
                def.angle = x.transform().rotation() * kDegToRad;
                c.ownBody_ = world.CreateBody(&def);
            } else {
                c.ownBody_->SetTransform({pose.tx, pose.ty}, x.transform().rotation() * kDegToRad);
            }
            target = c.ownBody_;
            toBody = pose.inverse() * x.transform().worldMatrix();
            c.stamp_ = chainStamp(&x, nullptr);
            c.builtScale_ = x.transform().lossyScale();
        }
        FixtureBuilder sink(c, *target, toBody);
        c.buildShapes(sink);
        if (sink.tooFar())
            Log::error(x.path() + ": " + c.typeName() + " reaches beyond " +
                       std::to_string(static_cast<int>(ContentLimits::kMaxWorldExtent * 100)) +
                       " world units; that part is left out of the physics");
        c.built_ = true;
        c.shapeDirty_ = false;
        if (c.ownBody_ != nullptr) wakeAround(c.ownBody_);
    }

    // ---- keeping up with transforms ----

    static bool active(const Component& c) { return c.enabled() && c.gameObject().activeInHierarchy(); }

    void syncBody(Rigidbody2D& rb, bool stepping, float dt) {
        b2Body* body = rb.body_;
        bool want = rb.simulated_ && active(rb);
        if (body->IsEnabled() != want) body->SetEnabled(want);
        GameObject& y = rb.gameObject();
        std::uint64_t s = chainStamp(&y, nullptr);
        if (s != rb.stamp_) {
            rb.stamp_ = s;
            const Transform& t = y.transform();
            body->SetTransform(toB2(t.position().xy()), t.rotation() * kDegToRad);
            if (body->GetType() != b2_staticBody) body->SetAwake(true);
            wakeAround(body);
            Vec2 scale = t.lossyScale();
            if (!(scale == rb.scale_)) {
                rb.scale_ = scale;
                for (Collider* c : rb.colliders_) c->shapeDirty_ = true;
            }
        }
        if (stepping && rb.hasMove_) {
            rb.hasMove_ = false;
            if (body->GetType() != b2_staticBody && want) {
                rb.velocityBeforeMove_ = fromB2(body->GetLinearVelocity());
                body->SetLinearVelocity(toB2((rb.moveTarget_ - fromB2(body->GetPosition())) / dt));
                body->SetAwake(true);
                rb.moving_ = true;
            }
        }
    }

    void syncCollider(Collider& c) {
        if (!active(c)) {
            if (c.built_) destroyFixtures(c);
            return;
        }
        GameObject& x = c.gameObject();
        // A collider on its body's own object moves with the body and has nothing to check.
        if (c.built_ && !c.shapeDirty_ && c.body_ != nullptr && &c.body_->gameObject() == &x) return;
        if (c.body_ != nullptr) {
            std::uint64_t s = chainStamp(&x, &c.body_->gameObject());
            if (s == kBrokenChain) {
                attach(c);
                c.shapeDirty_ = true;
            } else if (s != c.stamp_) {
                c.shapeDirty_ = true;
            }
        } else if (c.ownBody_ != nullptr && c.built_ && !c.shapeDirty_) {
            std::uint64_t s = chainStamp(&x, nullptr);
            if (s != c.stamp_) {
                if (!(x.transform().lossyScale() == c.builtScale_)) {
                    c.shapeDirty_ = true;
                } else {
                    c.stamp_ = s;
                    c.ownBody_->SetTransform(toB2(x.transform().position().xy()),
                                             x.transform().rotation() * kDegToRad);
                    wakeAround(c.ownBody_);
                }
            }
        }
        if (c.shapeDirty_ || !c.built_) build(c);
    }

    void sync(bool stepping, float dt) {
        if (attachAll) {
            attachAll = false;
            pendingAttach.clear();
            for (Collider* c : colliders) attach(*c);
        } else if (!pendingAttach.empty()) {
            for (std::size_t i = 0; i < pendingAttach.size(); ++i) attach(*pendingAttach[i]);
            pendingAttach.clear();
        }
        for (Rigidbody2D* rb : bodies) syncBody(*rb, stepping, dt);
        for (Collider* c : colliders) syncCollider(*c);
        if (massPending) {
            massPending = false;
            for (Rigidbody2D* rb : bodies)
                if (rb->massDirty_) self.applyMass(*rb);
        }
    }

    static void writeBack(Rigidbody2D& rb) {
        const b2Body* body = rb.body_;
        GameObject& o = rb.gameObject();
        Transform& t = o.transform();
        b2Vec2 p = body->GetPosition();
        float degrees = body->GetAngle() * kRadToDeg;
        if (o.parent() == nullptr) {
            Vec3 lp = t.localPosition();
            if (lp.x != p.x || lp.y != p.y) t.setLocalPosition({p.x, p.y, lp.z});
            if (t.localRotation() != degrees) t.setLocalRotation(degrees);
        } else {
            t.setPosition({p.x, p.y, t.position().z});
            t.setRotation(degrees);
        }
        rb.stamp_ = chainStamp(&o, nullptr);
    }

    void afterStep() {
        for (Rigidbody2D* rb : bodies) {
            b2Body* body = rb->body_;
            if (rb->moving_) {
                rb->moving_ = false;
                body->SetLinearVelocity(toB2(rb->velocityBeforeMove_));
            }
            if (body->GetType() != b2_staticBody && body->IsEnabled() && body->IsAwake()) writeBack(*rb);
        }
    }

    // ---- delivery ----

    template <class F>
    static void deliverTo(GameObject& target, const char* step, F&& hook) {
        Ref<GameObject> object(target);
        for (std::size_t i = 0; object.alive() && i < target.components().size(); ++i) {
            if (target.pendingDestroy() || !target.activeInHierarchy()) return;
            Component* c = target.components()[i].get();
            if (!c->enabled() || c->pendingDestroy()) continue;
            Runtime::invoke(*c, step, [&] { hook(*c); });
        }
    }

    // Calls the hooks of the objects of `own` (its own and its body's) about `other`.
    static void deliverSide(const Event& e, Collider& own, Collider& other, bool ownIsA) {
        Ref<Collider> ownRef(own), otherRef(other);
        GameObject* targets[2] = {&own.gameObject(), nullptr};
        if (Rigidbody2D* rb = own.body_; rb != nullptr && &rb->gameObject() != targets[0])
            targets[1] = &rb->gameObject();
        Ref<GameObject> second(targets[1]);
        Collision col;
        if (e.kind == Kind::CollisionEnter || e.kind == Kind::CollisionExit) {
            col.other = &other;
            col.self = &own;
            col.enabled = e.enabled;
            col.relativeVelocity = ownIsA ? e.relativeVelocity : -e.relativeVelocity;
            col.contactCount = e.pointCount;
            // Normals point from the other collider towards this one.
            Vec2 n = ownIsA ? -e.normal : e.normal;
            for (int k = 0; k < e.pointCount; ++k) col.contacts[k] = {e.points[k], n, e.separations[k]};
        }
        for (int t = 0; t < 2; ++t) {
            if (t == 1 && !second.alive()) break;
            if (!ownRef.alive() || !otherRef.alive()) return;
            GameObject& target = *targets[t];
            switch (e.kind) {
                case Kind::TriggerEnter:
                    deliverTo(target, "onTriggerEnter", [&](Component& c) { c.onTriggerEnter(other); });
                    break;
                case Kind::TriggerExit:
                    deliverTo(target, "onTriggerExit", [&](Component& c) { c.onTriggerExit(other); });
                    break;
                case Kind::CollisionEnter:
                    deliverTo(target, "onCollisionEnter", [&](Component& c) { c.onCollisionEnter(col); });
                    break;
                case Kind::CollisionExit:
                    deliverTo(target, "onCollisionExit", [&](Component& c) { c.onCollisionExit(col); });
                    break;
            }
        }
    }

    static void deliver(const Event& e, const Collider* skip = nullptr) {
        Collider* a = e.a.tryGet();
        Collider* b = e.b.tryGet();
        if (a == nullptr || b == nullptr) return;
        if (a != skip) deliverSide(e, *a, *b, true);
        a = e.a.tryGet();
        b = e.b.tryGet();
        if (a == nullptr || b == nullptr) return;
        if (b != skip) deliverSide(e, *b, *a, false);
    }

    void collectEvents() {
        for (std::uint32_t i : changed) {
            Pair& p = pairs[i];
            if (!p.live || !p.marked) continue;
            p.marked = false;
            bool touching = p.touching > 0;
            if (touching != p.reported) {
                p.reported = touching;
                Kind k = p.trigger ? (touching ? Kind::TriggerEnter : Kind::TriggerExit)
                                   : (touching ? Kind::CollisionEnter : Kind::CollisionExit);
                events.push_back(eventOf(p, k));
            }
            if (!touching && !p.reported) freePair(i);
        }
        changed.clear();
    }

    void deliverEvents() {
        // Handlers cannot add events (contacts change only inside the world step), so the
        // list stays put while it is walked.
        for (std::size_t i = 0; i < events.size(); ++i) deliver(events[i]);
        events.clear();
    }
};

PhysicsWorld::PhysicsWorld(PhysicsSettings settings)
    : settings_(std::move(settings)), impl_(std::make_unique<Impl>(*this, settings_.gravity)) {
    if (gCurrent != nullptr) throw std::logic_error("only one physics world may exist at a time");
    gCurrent = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (none in a runtime, which clears its scenes first)
    // must not reach back into it.
    for (Rigidbody2D* rb : impl_->bodies) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
        rb->colliders_.clear();
    }
    for (Collider* c : impl_->colliders) {
        c->world_ = nullptr;
        c->body_ = nullptr;
        c->ownBody_ = nullptr;
        c->fixtures_.clear();
        c->pairs_.clear();
    }
    impl_.reset();
    gCurrent = nullptr;
}

PhysicsWorld& PhysicsWorld::current() {
    if (gCurrent == nullptr) throw std::logic_error("physics is not installed in this runtime");
    return *gCurrent;
}

PhysicsWorld* PhysicsWorld::tryCurrent() { return gCurrent; }

void PhysicsWorld::setGravity(Vec2 gravity) {
    settings_.gravity = gravity;
    impl_->world.SetGravity(toB2(gravity));
}

void PhysicsWorld::syncTransforms() { impl_->sync(false, Clock::kPhysicsStep); }

void PhysicsWorld::physicsStep(Runtime&, float dt) {
    Impl& w = *impl_;
    w.sync(true, dt);
    w.world.Step(dt, kVelocityIterations, kPositionIterations);
    w.afterStep();
    w.collectEvents();
    w.deliverEvents();
}

void PhysicsWorld::addBody(Rigidbody2D& rb) {
    GameObject& o = rb.gameObject();
    b2BodyDef def;
    def.type = toB2(rb.type_);
    def.position = toB2(o.transform().position().xy());
    def.angle = o.transform().rotation() * kDegToRad;
    def.linearVelocity = toB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * kDegToRad;
    def.gravityScale = rb.gravityScale_;
    def.linearDamping = rb.linearDrag_;
    def.angularDamping = rb.angularDrag_;
    def.fixedRotation = rb.fixedRotation_;
    def.enabled = rb.simulated_ && rb.isActiveAndEnabled();
    rb.body_ = impl_->world.CreateBody(&def);
    rb.world_ = this;
    rb.slot_ = impl_->bodies.size();
    impl_->bodies.push_back(&rb);
    rb.stamp_ = chainStamp(&o, nullptr);
    rb.scale_ = o.transform().lossyScale();
    applyMass(rb);
    impl_->attachAll = true;
}

void PhysicsWorld::removeBody(Rigidbody2D& rb) {
    Impl& w = *impl_;
    std::vector<Collider*> detached;
    detached.swap(rb.colliders_);
    for (Collider* c : detached) {
        w.destroyFixtures(*c);
        c->body_ = nullptr;
        c->shapeDirty_ = true;
        w.pendingAttach.push_back(c);
    }
    w.world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    Rigidbody2D* last = w.bodies.back();
    w.bodies[rb.slot_] = last;
    last->slot_ = rb.slot_;
    w.bodies.pop_back();
    rb.world_ = nullptr;
}

void PhysicsWorld::applyMass(Rigidbody2D& rb) {
    rb.massDirty_ = false;
    b2Body* body = rb.body_;
    if (body == nullptr || body->GetType() != b2_dynamicBody) return;
    body->ResetMassData();
    b2MassData md;
    body->GetMassData(&md);
    bool hasDensity = false;
    for (const b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
        hasDensity = hasDensity || f->GetDensity() > 0;
    if (!hasDensity || md.mass <= 0) {
        md.mass = rb.mass_;
        md.center.SetZero();
        md.I = 0;
    } else {
        // Scaling every density alike keeps the centre and scales the inertia with the mass.
        md.I *= rb.mass_ / md.mass;
        md.mass = rb.mass_;
    }
    body->SetMassData(&md);
}

void PhysicsWorld::addCollider(Collider& c) {
    c.world_ = this;
    c.slot_ = impl_->colliders.size();
    impl_->colliders.push_back(&c);
    impl_->pendingAttach.push_back(&c);
    c.shapeDirty_ = true;
}

void PhysicsWorld::removeCollider(Collider& c, bool notify) {
    Impl& w = *impl_;
    auto& pending = w.pendingAttach;
    pending.erase(std::remove(pending.begin(), pending.end(), &c), pending.end());
    w.detach(c);
    std::vector<Impl::Event> exits;
    std::vector<std::uint32_t> pairs = c.pairs_;
    for (std::uint32_t i : pairs) {
        Impl::Pair& p = w.pairs[i];
        if (notify && p.reported)
            exits.push_back(w.eventOf(p, p.trigger ? Impl::Kind::TriggerExit : Impl::Kind::CollisionExit));
        w.freePair(i);
    }
    Collider* last = w.colliders.back();
    w.colliders[c.slot_] = last;
    last->slot_ = c.slot_;
    w.colliders.pop_back();
    c.world_ = nullptr;
    // The collider is going away: only the other side hears that the contact ended.
    for (const auto& e : exits) Impl::deliver(e, &c);
}

Vec2 PhysicsWorld::closestPoint(const Collider& c, Vec2 point) {
    syncTransforms();
    float best = INFINITY;
    Vec2 nearest = point;
    b2DistanceProxy proxyB;
    b2Vec2 p = toB2(point);
    proxyB.Set(&p, 1, 0);
    for (const b2Fixture* f : c.fixtures_) {
        b2DistanceInput in;
        in.proxyA.Set(f->GetShape(), 0);
        in.proxyB = proxyB;
        in.transformA = f->GetBody()->GetTransform();
        in.transformB.SetIdentity();
        // Polygons carry a thin skin radius; the outline itself is what counts.
        in.useRadii = f->GetShape()->GetType() == b2Shape::e_circle;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput out;
        b2Distance(&out, &cache, &in);
        if (out.distance <= 0) return point;
        if (out.distance < best) {
            best = out.distance;
            nearest = fromB2(out.pointA);
        }
    }
    return nearest;
}

Rigidbody2D* PhysicsWorld::attachedBody(Collider& c) {
    Impl& w = *impl_;
    if (w.attachAll || std::find(w.pendingAttach.begin(), w.pendingAttach.end(), &c) != w.pendingAttach.end())
        w.attach(c);
    return c.body_;
}

std::optional<CastHit> PhysicsWorld::circleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                                LayerMask mask) {
    if (!(radius > 0) || !std::isfinite(radius)) throw std::invalid_argument("cast radius must be positive");
    if (!(distance >= 0) || !std::isfinite(distance)) throw std::invalid_argument("cast distance must not be negative");
    syncTransforms();
    Impl& w = *impl_;
    Vec2 dir = direction.normalized();
    if (dir == Vec2{}) distance = 0;
    Vec2 end = origin + dir * distance;
    b2AABB box;
    box.lowerBound.Set(std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius);
    box.upperBound.Set(std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius);
    w.found.clear();
    w.collectBodies = true;
    w.world.QueryAABB(&w, box);
    w.collectBodies = false;

    std::optional<CastHit> best;
    b2Vec2 centre(0, 0);
    for (b2Fixture* f : w.found) {
        Collider* c = colliderOf(f);
        if (c == nullptr || !mask.contains(c->layer_.index)) continue;
        if (f->IsSensor() && !settings_.queriesHitTriggers) continue;
        b2DistanceInput din;
        din.proxyA.Set(f->GetShape(), 0);
        din.proxyB.Set(&centre, 1, radius);
        din.transformA = f->GetBody()->GetTransform();
        din.transformB.Set(toB2(origin), 0);
        din.useRadii = true;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput dout;
        b2Distance(&dout, &cache, &din);
        CastHit hit;
        if (dout.distance <= 0) {
            hit.fraction = 0;
            hit.point = fromB2(dout.pointA);
            hit.normal = -dir;
            hit.centroid = origin;
        } else {
            if (distance <= 0) continue;
            b2ShapeCastInput in;
            in.proxyA = din.proxyA;
            in.proxyB = din.proxyB;
            in.transformA = din.transformA;
            in.transformB = din.transformB;
            in.translationB = toB2(dir * distance);
            b2ShapeCastOutput out;
            if (!b2ShapeCast(&out, &in) || out.lambda > 1) continue;
            hit.fraction = out.lambda;
            hit.point = fromB2(out.point);
            hit.normal = fromB2(out.normal);
            hit.centroid = origin + dir * (distance * out.lambda);
        }
        if (best && best->fraction <= hit.fraction) continue;
        hit.collider = Ref<Collider>(c);
        hit.distance = hit.fraction * distance;
        best = hit;
    }
    return best;
}

}  // namespace crease
