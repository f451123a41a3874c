// Delivering the contact events of a step to the components.
#include "platform/physics/physics_world_impl.hpp"

namespace crease {

// Turns changed collider pairs into events, then calls the matching hooks on both sides.
// collectEvents compares each marked pair with what was last reported and queues the difference;
// deliverEvents then passes the queue through deliver and deliverSide to deliverTo. Hooks may
// destroy or deactivate the very objects involved, so liveness is tested again between calls, and
// components are walked by index with the size read afresh each time.
template <class F>
void PhysicsWorld::Impl::deliverTo(GameObject& target, const char* step, F&& hook) {
    Ref<GameObject> object(target);
    for (std::size_t i = 0; object.alive() && i < target.components().size(); ++i) {
        if (target.pendingDestroy() || !target.activeInHierarchy()) return;
        Component* c = target.components()[i].get();
        if (!c->enabled() || c->pendingDestroy()) continue;
        Runtime::invoke(*c, step, [&] { hook(*c); });
    }
}

// Calls the hooks of the objects of `own` (its own and its body's) about `other`.
void PhysicsWorld::Impl::deliverSide(const Event& e, Collider& own, Collider& other, bool ownIsA) {
    Ref<Collider> ownRef(own), otherRef(other);
    GameObject* targets[2] = {&own.gameObject(), nullptr};
    // The body's object is a second target only when it differs from the collider's own, so that
    // no object hears the same event twice.
    if (Rigidbody2D* rb = own.body_; rb != nullptr && &rb->gameObject() != targets[0])
        targets[1] = &rb->gameObject();
    Ref<GameObject> second(targets[1]);
    Collision col;
    if (e.kind == Kind::CollisionEnter || e.kind == Kind::CollisionExit) {
        col.other = &other;
        col.self = &own;
        col.enabled = e.enabled;
        // Stored as b's velocity minus a's, so b's side gets it negated: (3, 0) for a becomes (-3,
        // 0) for b.
        col.relativeVelocity = ownIsA ? e.relativeVelocity : -e.relativeVelocity;
        col.contactCount = e.pointCount;
        // Normals point from the other collider towards this one.
        Vec2 n = ownIsA ? -e.normal : e.normal;
        for (int k = 0; k < e.pointCount; ++k) col.contacts[k] = {e.points[k], n, e.separations[k]};
    }
    for (int t = 0; t < 2; ++t) {
        // Covers both a missing second target and one destroyed by the first target's hooks.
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

void PhysicsWorld::Impl::deliver(const Event& e, const Collider* skip) {
    Collider* a = e.a.tryGet();
    Collider* b = e.b.tryGet();
    if (a == nullptr || b == nullptr) return;
    if (a != skip) deliverSide(e, *a, *b, true);
    // Hooks of the first side may have destroyed either collider, so both are looked up again.
    a = e.a.tryGet();
    b = e.b.tryGet();
    if (a == nullptr || b == nullptr) return;
    if (b != skip) deliverSide(e, *b, *a, false);
}

void PhysicsWorld::Impl::collectEvents() {
    for (std::uint32_t i : changed) {
        Pair& p = pairs[i];
        // A freed pair leaves its index in `changed`, and a reused slot can then be listed twice;
        // clearing `marked` on the first visit makes the second do nothing.
        if (!p.live || !p.marked) continue;
        p.marked = false;
        bool touching = p.touching > 0;
        // A new pair that touched and parted before this point still has `reported` false, so it
        // gives no event and is just freed below.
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

void PhysicsWorld::Impl::deliverEvents() {
    // Handlers cannot add events (contacts change only inside the world step), so the
    // list stays put while it is walked.
    for (std::size_t i = 0; i < events.size(); ++i) deliver(events[i]);
    events.clear();
}

}  // namespace crease
