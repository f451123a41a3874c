// The Box2D callbacks: bookkeeping only, events go out after the step.
#include "platform/physics/physics_world_impl.hpp"

namespace crease {

// Both sides must accept each other: a collider on layer 1 that accepts only layer 2 does not meet
// one on layer 2 that accepts only layer 0. A rejected pair makes no contact, so triggers get no
// events from it either.
bool PhysicsWorld::Impl::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    const Collider* a = colliderOf(fa);
    const Collider* b = colliderOf(fb);
    if (a == nullptr || b == nullptr) return true;
    return a->collidesWith_.contains(b->layer_.index) && b->collidesWith_.contains(a->layer_.index);
}

void PhysicsWorld::Impl::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* a = colliderOf(fa);
    Collider* b = colliderOf(fb);
    if (a == nullptr || b == nullptr) return;
    std::uint32_t i = findPair(a, b);
    if (i == UINT32_MAX) i = newPair(a, b, fa->IsSensor() || fb->IsSensor());
    Pair& p = pairs[i];
    // Box2D reports each fixture pair, while events are per collider pair, so touching counts the
    // fixture contacts. When a collider of three pieces lands, the count goes 1, 2, 3 and only the
    // first contact is captured.
    if (p.touching++ == 0 && !p.reported) capture(p, contact);
    mark(i);
}

// Box2D also calls this outside the step, when a fixture with a touching contact is destroyed. The
// pair may be gone by then, and the zero check keeps the count from wrapping.
void PhysicsWorld::Impl::EndContact(b2Contact* contact) {
    Collider* a = colliderOf(contact->GetFixtureA());
    Collider* b = colliderOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr) return;
    std::uint32_t i = findPair(a, b);
    if (i == UINT32_MAX || pairs[i].touching == 0) return;
    --pairs[i].touching;
    mark(i);
}

void PhysicsWorld::Impl::PreSolve(b2Contact* contact, const b2Manifold*) {
    // Fixtures of effector colliders carry a mark, so that other contacts cost no lookup.
    if (contact->GetFixtureA()->GetFilterData().groupIndex != kEffectorMark &&
        contact->GetFixtureB()->GetFilterData().groupIndex != kEffectorMark)
        return;
    Collider* a = colliderOf(contact->GetFixtureA());
    Collider* b = colliderOf(contact->GetFixtureB());
    if (a == nullptr || b == nullptr) return;
    std::uint32_t i = findPair(a, b);
    // Disabling a contact lasts for one step only, so it is repeated from the answer stored in the
    // pair.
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

void PhysicsWorld::Impl::capture(Pair& p, b2Contact* contact) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    // Box2D's normal points from fixture A to fixture B, but the pair has its own order. Flipping
    // keeps the normal pointing from p.a to p.b: (0, 1) becomes (0, -1) when the fixtures come the
    // other way round.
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
    // The velocity of p.b as seen from p.a, in the same order as the normal.
    p.relativeVelocity = flipped ? -rel : rel;
    p.enabled = true;
    if (p.trigger) return;
    // Each side is asked with the normal pointing away from itself, and one refusal disables the
    // pair. PreSolve reuses this answer instead of asking again, so a body partway through a
    // platform is not judged by a later normal.
    if (!oneWayAccepts(*p.a, n) || !oneWayAccepts(*p.b, -n)) p.enabled = false;
}

bool PhysicsWorld::Impl::oneWayAccepts(const Collider& platform, Vec2 normalTowardsOther) {
    if (!platform.usedByEffector_) return true;
    const auto* e = platform.gameObject().getComponent<PlatformEffector>();
    return e == nullptr || !e->isActiveAndEnabled() || e->acceptsNormal(normalTowardsOther);
}

// Wakes the dynamic bodies a moved body leaves or lands on.
bool PhysicsWorld::Impl::ReportFixture(b2Fixture* f) {
    if (collectBodies) {
        found.push_back(f);
        // Returning true makes the query go on to the next fixture.
        return true;
    }
    f->GetBody()->SetAwake(true);
    return true;
}

void PhysicsWorld::Impl::wakeAround(b2Body* body) {
    // The contact list still reflects where the body was, and the box queries below find what is
    // near its fixtures now.
    for (b2ContactEdge* ce = body->GetContactList(); ce != nullptr; ce = ce->next) ce->other->SetAwake(true);
    collectBodies = false;
    for (b2Fixture* f = body->GetFixtureList(); f != nullptr; f = f->GetNext())
        world.QueryAABB(this, f->GetAABB(0));
}

}  // namespace crease
