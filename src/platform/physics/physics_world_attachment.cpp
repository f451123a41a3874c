// Attaching colliders to bodies and building their shapes.
#include "platform/physics/physics_world_impl.hpp"

namespace crease {

// Turns the shapes a collider emits in its own space into Box2D fixtures on one body. Each point
// goes through m_ into body space. A shape that ends up too small or too far out is dropped
// without stopping the others, and each fixture made is listed in the collider so that
// destroyFixtures can find it.
class PhysicsWorld::Impl::FixtureBuilder final : public ShapeSink {
public:
    FixtureBuilder(Collider& c, b2Body& body, const Affine2& toBody) : c_(c), body_(body), m_(toBody) {
        // Box2D has no ellipses, so the larger axis scale applies to the whole circle: a scale of
        // (2, 3) turns radius 0.5 into 1.5.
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
    // An outline that wobbles into more pieces than before finds room for them.
    void expect(std::size_t shapes) override { c_.fixtures_.reserve(c_.fixtures_.size() + shapes); }
    void convex(std::span<const Vec2> points) override {
        if (points.size() < 3 || points.size() > b2_maxPolygonVertices)
            throw std::logic_error("a convex collider piece needs 3 to 8 points");
        std::array<b2Vec2, b2_maxPolygonVertices> v;
        std::size_t n = 0;
        for (Vec2 p : points) {
            b2Vec2 q = toB2(m_.apply(p));
            // One point out of range drops the whole piece, since leaving out just that point
            // would change its outline.
            if (!sane(q)) return;
            // Box2D welds points closer than half a linear slop; drop them first.
            if (n > 0 && b2DistanceSquared(q, v[n - 1]) < 1e-5f) continue;
            v[n++] = q;
        }
        // The loop compares each point with the one before it only, so the closing pair of last
        // and first is checked here.
        if (n > 1 && b2DistanceSquared(v[0], v[n - 1]) < 1e-5f) --n;
        // Box2D asserts on polygons without area, such as three points in a line. The absolute
        // value lets mirrored outlines through, whose winding is reversed.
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
        // Written as "within the limit" so that NaN, which fails every comparison, is rejected
        // too.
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
        // ShouldCollide replaces Box2D's own filter and ignores the group index, which leaves it
        // free to carry the mark PreSolve looks for.
        if (c_.usedByEffector_) d.filter.groupIndex = kEffectorMark;
        d.userData.pointer = reinterpret_cast<std::uintptr_t>(&c_);
        // CreateFixture clones the shape, so the callers can build theirs on the stack.
        c_.fixtures_.push_back(body_.CreateFixture(&d));
    }
    Collider& c_;
    b2Body& body_;
    Affine2 m_;
    float radiusScale_ = 1;
    bool tooFar_ = false;
};

// Searches from the collider's own object up to the root, so the nearest body wins. Bodies not
// registered with this world are passed over.
Rigidbody2D* PhysicsWorld::Impl::findBody(const Collider& c) const {
    for (const GameObject* o = &c.gameObject(); o != nullptr; o = o->parent())
        if (auto* rb = o->getComponent<Rigidbody2D>(); rb != nullptr && rb->world_ == &self) return rb;
    return nullptr;
}

// Box2D recomputes a body's mass from its fixtures whenever they change.
void PhysicsWorld::Impl::massChanged(Rigidbody2D& rb) {
    rb.massDirty_ = true;
    massPending = true;
}

void PhysicsWorld::Impl::destroyFixtures(Collider& c) {
    for (b2Fixture* f : c.fixtures_) f->GetBody()->DestroyFixture(f);
    c.fixtures_.clear();
    c.built_ = false;
    if (c.body_ != nullptr) massChanged(*c.body_);
}

// Fixtures go first, while body_ still tells whose mass has changed and before DestroyBody would
// free those on the collider's own body.
void PhysicsWorld::Impl::detach(Collider& c) {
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

// An unchanged body keeps the fixtures as they are. Otherwise the collider is marked for a
// rebuild, because its shapes are expressed in the space of the body they hang on.
void PhysicsWorld::Impl::attach(Collider& c) {
    Rigidbody2D* want = findBody(c);
    if (want == c.body_) return;
    detach(c);
    c.body_ = want;
    if (want != nullptr) want->colliders_.push_back(&c);
    c.shapeDirty_ = true;
}

void PhysicsWorld::Impl::build(Collider& c) {
    destroyFixtures(c);
    GameObject& x = c.gameObject();
    b2Body* target;
    Affine2 toBody;
    if (c.body_ != nullptr) {
        GameObject& y = c.body_->gameObject();
        target = c.body_->body_;
        // A Box2D body has only a position and an angle, so scale has to be baked into the points.
        // With unrotated, unscaled objects, the body at (10, 0) and the collider at (12, 0), local
        // point (0.5, 0) is at 12.5 in the world and becomes (2.5, 0) on the body.
        toBody = rigidPose(y).inverse() * x.transform().worldMatrix();
        c.stamp_ = chainStamp(&x, &y);
        massChanged(*c.body_);
    } else {
        Affine2 pose = rigidPose(x);
        // The collider's own static body is kept across rebuilds and just moved.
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
    // Moving a static body does not wake sleepers resting on it. This has to follow buildShapes,
    // because wakeAround searches with the boxes of the new fixtures.
    if (c.ownBody_ != nullptr) wakeAround(c.ownBody_);
}

}  // namespace crease
