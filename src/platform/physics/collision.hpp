#pragma once

#include <array>

#include "platform/base/math_types.hpp"

namespace crease {

class Collider;
class GameObject;
class Rigidbody2D;

struct ContactPoint {
    Vec2 point;
    // Points from the other collider towards this one.
    Vec2 normal;
    float separation = 0;
};

// A collision as one of its two colliders sees it, handed to onCollisionEnter/Exit. It is
// valid only during the hook; keep what you need in Refs.
struct Collision {
    Collider* other = nullptr;
    Collider* self = nullptr;
    // The contact's enabled flag: false when an effector (a one-way platform) switched it off.
    bool enabled = true;
    // Other's velocity minus this one's at the start of the contact, world units per second.
    Vec2 relativeVelocity;
    // The contact points at the start of the contact; none on exit.
    int contactCount = 0;
    std::array<ContactPoint, 2> contacts{};

    Collider& collider() const { return *other; }
    Collider& ownCollider() const { return *self; }
    GameObject& gameObject() const;
    // The other collider's body, nullptr for a collider without one.
    Rigidbody2D* rigidbody() const;
};

}  // namespace crease
