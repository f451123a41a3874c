/*
 * Reads the project's physics settings, installs the service that owns the Box2D world, and
 * registers bodies and colliders with it. Both are held in dense arrays in which each element
 * knows its slot. Finding the body of a collider is put off through pendingAttach and attachAll,
 * though attachedBody can settle it at once. Queries sync transforms before they look at fixtures,
 * and a physics step syncs, steps Box2D and only then hands out events.
 */
#include "platform/physics/physics_world.hpp"

#include "platform/physics/physics_world_impl.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace crease {
namespace {

// One Box2D world at a time: the bodies and colliders of a process belong to one world.
bool gWorldExists = false;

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
        if (std::fabs(s.gravity.x) > ContentLimits::kMaxWorldExtent ||
            std::fabs(s.gravity.y) > ContentLimits::kMaxWorldExtent)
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
            // Zero is refused because LayerNames::set pins it to "Default".
            if (index < 1 || index > 31) ctx.fail("layer number must be within 1..31 (0 is \"Default\")");
            s.layers[it.key()] = index;
        }
    }
    return s;
}

PhysicsWorld& installPhysics(Runtime& runtime) {
    if (runtime.service<PhysicsWorld>() != nullptr) throw std::logic_error("physics is already installed");
    PhysicsSettings settings = readPhysicsSettings(runtime.assetsDir());
    // The names are copied into the table here, before the settings are moved into the world.
    LayerNames::set(settings.layers);
    return static_cast<PhysicsWorld&>(
        runtime.addService(std::make_unique<PhysicsWorld>(std::move(settings))));
}

// ---- the world ----

PhysicsWorld::PhysicsWorld(PhysicsSettings settings)
    : settings_(std::move(settings)), impl_(std::make_unique<Impl>(*this, settings_.gravity)) {
    // A constructor that throws never runs its destructor, so the flag stays set for the world
    // that already exists.
    if (gWorldExists) throw std::logic_error("only one physics world may exist at a time");
    gWorldExists = true;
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
    // The Box2D world goes with this, and its bodies and fixtures too, which is why the raw
    // pointers to them are cleared first.
    impl_.reset();
    gWorldExists = false;
}

void PhysicsWorld::setGravity(Vec2 gravity) {
    settings_.gravity = gravity;
    impl_->world.SetGravity(toB2(gravity));
}

void PhysicsWorld::syncTransforms() { impl_->sync(false, Clock::kPhysicsStep); }

void PhysicsWorld::physicsStep(Runtime&, float dt) {
    Impl& w = *impl_;
    // The order matters: the step must start from current transforms, and handlers may run only
    // after Step has returned, because Box2D does not allow bodies or fixtures to be created or
    // destroyed while it is stepping.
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
    // An inactive or unsimulated body is still created, only disabled, so body_ is valid for as
    // long as the component is registered.
    def.enabled = rb.simulated_ && rb.isActiveAndEnabled();
    rb.body_ = impl_->world.CreateBody(&def);
    rb.world_ = this;
    rb.slot_ = impl_->bodies.size();
    impl_->bodies.push_back(&rb);
    rb.stamp_ = chainStamp(&o, nullptr);
    rb.scale_ = o.transform().lossyScale();
    // The new body has no fixtures yet, so a dynamic one gets its plain mass and no rotational
    // inertia for now.
    applyMass(rb);
    // The new body may now be the nearest one for colliders that sit on another body or on none,
    // so all of them have to be looked up again.
    impl_->attachAll = true;
}

void PhysicsWorld::removeBody(Rigidbody2D& rb) {
    Impl& w = *impl_;
    std::vector<Collider*> detached;
    // Swapping empties rb's list in one go. Each collider is then queued to find another body
    // further up the tree, or to get a static one of its own.
    detached.swap(rb.colliders_);
    for (Collider* c : detached) {
        // Must come before DestroyBody, which frees the body's fixtures and would leave dangling
        // pointers in fixtures_.
        w.destroyFixtures(*c);
        c->body_ = nullptr;
        c->shapeDirty_ = true;
        w.pendingAttach.push_back(c);
    }
    w.world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    // Removal in constant time: with bodies A, B, C and B removed, C moves to slot 1 and the array
    // shrinks to two. If rb is itself the last, it is written over itself and popped.
    Rigidbody2D* last = w.bodies.back();
    w.bodies[rb.slot_] = last;
    last->slot_ = rb.slot_;
    w.bodies.pop_back();
    rb.world_ = nullptr;
}

// Box2D derives mass, centre and inertia from the fixture densities, and this rescales the result
// to the mass set on the component. Fixtures that add up to mass 2 with inertia 0.5, under a mass_
// of 6, are scaled by 3 and end with inertia 1.5 and mass 6.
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
    // Without density there are no proportions to scale and the division below would be by zero.
    // The body then has its centre at its origin and no inertia, so contacts do not turn it.
    if (!hasDensity || md.mass <= 0) {
        md.mass = rb.mass_;
        md.center.SetZero();
        md.I = 0;
    } else {
        // Scaling every density alike keeps the centre and scales the inertia with the mass.
        md.I *= rb.mass_ / md.mass;
        // Set after the inertia, which needs the old mass as its divisor.
        md.mass = rb.mass_;
    }
    body->SetMassData(&md);
}

// Only registers the collider; its fixtures are made later by Impl::build, once its body is known.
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
    // The same collider can be queued more than once, and any entry left behind would dangle.
    pending.erase(std::remove(pending.begin(), pending.end(), &c), pending.end());
    w.detach(c);
    // Exit events are built while their pairs still exist, but sent only after the collider has
    // left every list, so a handler that adds or removes colliders finds the arrays consistent.
    std::vector<Impl::Event> exits;
    // A copy, so the loop does not depend on c.pairs_ staying unchanged while pairs are freed.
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

// Measures the point against each fixture and keeps the nearest result. A point inside a fixture
// is returned as it is, and so is the point when the collider has no fixtures.
Vec2 PhysicsWorld::closestPoint(const Collider& c, Vec2 point) {
    syncTransforms();
    float best = INFINITY;
    Vec2 nearest = point;
    b2DistanceProxy proxyB;
    b2Vec2 p = toB2(point);
    // The proxy keeps a pointer to p instead of copying it, so p must live as long as the loop.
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
        // A zero count tells b2Distance that there is no earlier simplex to start from.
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

// Settles a postponed attachment early, so callers get the right body between steps. The queue
// entry may stay, since attach returns at once when the body has not changed.
Rigidbody2D* PhysicsWorld::attachedBody(Collider& c) {
    Impl& w = *impl_;
    if (w.attachAll || std::find(w.pendingAttach.begin(), w.pendingAttach.end(), &c) != w.pendingAttach.end())
        w.attach(c);
    return c.body_;
}

std::optional<CastHit> PhysicsWorld::circleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                                LayerMask mask) {
    if (!(radius > 0) || !std::isfinite(radius)) throw std::invalid_argument("cast radius must be positive");
    if (!(distance >= 0) || !std::isfinite(distance))
        throw std::invalid_argument("cast distance must not be negative");
    syncTransforms();
    Impl& w = *impl_;
    Vec2 dir = direction.normalized();
    // Without a direction there is nothing to sweep, and only the overlap test at the origin
    // remains.
    if (dir == Vec2{}) distance = 0;
    Vec2 end = origin + dir * distance;
    // The box covers the whole sweep: a circle of radius 1 moved from (0, 0) by 5 along x gives
    // (-1, -1) to (6, 1). Fixtures found by it are only candidates for the exact tests below.
    b2AABB box;
    box.lowerBound.Set(std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius);
    box.upperBound.Set(std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius);
    w.found.clear();
    // ReportFixture serves two kinds of query; with this flag set it gathers fixtures into found
    // instead of waking their bodies.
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
        // Overlap is handled apart from the sweep, so it gets a defined normal and fraction 0.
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
            // The sweep reports lambda as a fraction of this translation: with distance 10 and
            // lambda 0.3 the centre stops 3 units along.
            in.translationB = toB2(dir * distance);
            b2ShapeCastOutput out;
            if (!b2ShapeCast(&out, &in) || out.lambda > 1) continue;
            hit.fraction = out.lambda;
            hit.point = fromB2(out.point);
            hit.normal = fromB2(out.normal);
            hit.centroid = origin + dir * (distance * out.lambda);
        }
        // On a tie the fixture found first stays, for instance when several colliders overlap the
        // start.
        if (best && best->fraction <= hit.fraction) continue;
        hit.collider = Ref<Collider>(c);
        hit.distance = hit.fraction * distance;
        best = hit;
    }
    return best;
}

}  // namespace crease
