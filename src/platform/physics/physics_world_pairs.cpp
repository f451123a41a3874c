// Pairs of colliders and what was last reported about them.
#include "platform/physics/physics_world_impl.hpp"

namespace crease {

// Keeps the pool of collider pairs, addressed by index because the pairs themselves may move when
// the vector grows. Each new pair is listed in `pairs_` of both its colliders, so findPair
// searches only a's list, accepts either order and gives UINT32_MAX when there is no match. Slots
// released by freePair are reused by newPair.
std::uint32_t PhysicsWorld::Impl::findPair(const Collider* a, const Collider* b) const {
    for (std::uint32_t i : a->pairs_) {
        const Pair& p = pairs[i];
        if ((p.a == a && p.b == b) || (p.a == b && p.b == a)) return i;
    }
    return UINT32_MAX;
}

std::uint32_t PhysicsWorld::Impl::newPair(Collider* a, Collider* b, bool trigger) {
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

// Fills the gap with the last entry instead of shifting, so the order of `pairs_` is not kept.
void PhysicsWorld::Impl::unlist(Collider* c, std::uint32_t i) {
    auto& l = c->pairs_;
    auto it = std::find(l.begin(), l.end(), i);
    if (it != l.end()) {
        *it = l.back();
        l.pop_back();
    }
}

// Call it once per live pair: a second call would list the slot twice, and newPair would hand it
// to two pairs.
void PhysicsWorld::Impl::freePair(std::uint32_t i) {
    Pair& p = pairs[i];
    unlist(p.a, i);
    unlist(p.b, i);
    p.live = false;
    p.marked = false;
    freePairs.push_back(i);
}

void PhysicsWorld::Impl::mark(std::uint32_t i) {
    if (pairs[i].marked) return;
    pairs[i].marked = true;
    changed.push_back(i);
}

// Only CollisionEnter carries contact points; the other kinds get a count of 0.
auto PhysicsWorld::Impl::eventOf(const Pair& p, Kind kind) const -> Event {
    Event e{kind,
            Ref<Collider>(p.a),
            Ref<Collider>(p.b),
            p.enabled,
            p.normal,
            p.relativeVelocity,
            kind == Kind::CollisionEnter ? p.pointCount : 0,
            p.points,
            p.separations};
    return e;
}

}  // namespace crease
