// Keeping the Box2D bodies up with the transforms, and the transforms with the bodies.
#include "platform/physics/physics_world_impl.hpp"

namespace crease {

// Carries transform changes into Box2D before a step and body motion back afterwards. sync
// attaches waiting colliders, then updates bodies, colliders and masses, in that order because
// each stage can leave work for the next. Stamps from chainStamp tell whether a transform has
// changed, and writeBack renews a body's stamp so that the simulation's own motion is not mistaken
// for an outside move.
bool PhysicsWorld::Impl::active(const Component& c) {
    return c.enabled() && c.gameObject().activeInHierarchy();
}

void PhysicsWorld::Impl::syncBody(Rigidbody2D& rb, bool stepping, float dt) {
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
        // A new scale alters the shape of the fixtures, so the body's colliders are marked here
        // and rebuilt by syncCollider later in the same sync.
        if (!(scale == rb.scale_)) {
            rb.scale_ = scale;
            for (Collider* c : rb.colliders_) c->shapeDirty_ = true;
        }
    }
    if (stepping && rb.hasMove_) {
        rb.hasMove_ = false;
        if (body->GetType() != b2_staticBody && want) {
            rb.velocityBeforeMove_ = fromB2(body->GetLinearVelocity());
            // Gives the speed that covers the distance in one step: from x = 1 to 1.5 with a dt of
            // 0.02 it is 25 units a second. dt must not be zero when stepping.
            body->SetLinearVelocity(toB2((rb.moveTarget_ - fromB2(body->GetPosition())) / dt));
            body->SetAwake(true);
            rb.moving_ = true;
        }
    }
}

void PhysicsWorld::Impl::syncCollider(Collider& c) {
    if (!active(c)) {
        if (c.built_) destroyFixtures(c);
        return;
    }
    GameObject& x = c.gameObject();
    // A collider on its body's own object moves with the body and has nothing to check.
    if (c.built_ && !c.shapeDirty_ && c.body_ != nullptr && &c.body_->gameObject() == &x) return;
    if (c.body_ != nullptr) {
        // This stamp stops short of the body's object, so moving the body leaves it unchanged, and
        // only a change between collider and body causes a rebuild.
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
            // Position and rotation can be handed to the existing body; only a new scale needs new
            // fixtures.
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

void PhysicsWorld::Impl::sync(bool stepping, float dt) {
    // Attaching every collider also covers the waiting ones, so their list is simply dropped.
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
    // Runs last because fixtures rebuilt above can upset a body's mass again.
    if (massPending) {
        massPending = false;
        for (Rigidbody2D* rb : bodies)
            if (rb->massDirty_) self.applyMass(*rb);
    }
}

void PhysicsWorld::Impl::writeBack(Rigidbody2D& rb) {
    const b2Body* body = rb.body_;
    GameObject& o = rb.gameObject();
    Transform& t = o.transform();
    b2Vec2 p = body->GetPosition();
    float degrees = body->GetAngle() * kRadToDeg;
    // Without a parent, local and world values are the same, so they are compared directly and
    // written only when they differ.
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

void PhysicsWorld::Impl::afterStep() {
    for (Rigidbody2D* rb : bodies) {
        b2Body* body = rb->body_;
        // The speed set by syncBody was meant for one step; without restoring the old one the body
        // would go on past its target.
        if (rb->moving_) {
            rb->moving_ = false;
            body->SetLinearVelocity(toB2(rb->velocityBeforeMove_));
        }
        if (body->GetType() != b2_staticBody && body->IsEnabled() && body->IsAwake()) writeBack(*rb);
    }
}

}  // namespace crease
