/*
 * Holds the settings common to all colliders and connects each one to the physics world. awake
 * registers the collider, and onDestroy or the destructor removes it. Setters store a value and
 * mark the shape dirty, leaving the simulation untouched until the world rebuilds it. Questions
 * about bodies and nearest points are passed on to the world.
 */
#include "platform/physics/collider.hpp"

#include <cmath>
#include <stdexcept>

#include "platform/content/content_file.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

GameObject& Collision::gameObject() const { return other->gameObject(); }
Rigidbody2D* Collision::rigidbody() const { return other->attachedRigidbody(); }

Collider::~Collider() {
    // Covers a collider deleted while still registered; one that never woke has no world to leave.
    if (world_ != nullptr) world_->removeCollider(*this, false);
}

void Collider::validateCommon(const Collider& c) {
    // The negated comparison catches NaN and negatives, isfinite catches infinity; zero is
    // allowed.
    if (!(c.friction_ >= 0) || !std::isfinite(c.friction_))
        throw std::invalid_argument("friction must not be negative");
    if (!(c.bounciness_ >= 0) || !std::isfinite(c.bounciness_))
        throw std::invalid_argument("bounciness must not be negative");
    if (!(c.density_ >= 0) || !std::isfinite(c.density_))
        throw std::invalid_argument("density must not be negative");
    checkExtent(c.offset_, "offset");
}

void Collider::checkExtent(Vec2 v, const std::string& what) {
    const float m = ContentLimits::kMaxWorldExtent;
    // Written as "not within" so that NaN fails as well; a coordinate exactly at the limit passes.
    if (!(std::fabs(v.x) <= m && std::fabs(v.y) <= m))
        throw std::invalid_argument(what + " must be finite and within " +
                                    std::to_string(static_cast<int>(m)) + " world units, got [" +
                                    std::to_string(v.x) + ", " + std::to_string(v.y) + "]");
}

void Collider::awake() {
    // Throws std::logic_error with this text when the runtime has no physics service.
    runtime().requireService<PhysicsWorld>("physics is not installed in this runtime").addCollider(*this);
}

void Collider::onDestroy() {
    if (world_ != nullptr) world_->removeCollider(*this, true);
}

void Collider::setTrigger(bool trigger) {
    // Setting the same value again must not cause a rebuild.
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setOffset(Vec2 offset) {
    offset_ = offset;
    validateCommon(*this);
    shapeChanged();
}

void Collider::setLayer(int layer) {
    // Layers 0 and 31 are accepted; -1 and 32 throw before anything is stored.
    if (layer < 0 || layer > 31)
        throw std::invalid_argument("layer must be within 0..31, got " + std::to_string(layer));
    layer_.index = layer;
    shapeChanged();
}

void Collider::setCollidesWith(LayerMask mask) {
    collidesWith_ = mask;
    shapeChanged();
}

void Collider::setFriction(float friction) {
    // Tested before storing, so a refused value leaves both the friction and the built shape
    // alone.
    if (!(friction >= 0) || !std::isfinite(friction))
        throw std::invalid_argument("friction must not be negative");
    friction_ = friction;
    shapeChanged();
}

void Collider::setBounciness(float bounciness) {
    if (!(bounciness >= 0) || !std::isfinite(bounciness))
        throw std::invalid_argument("bounciness must not be negative");
    bounciness_ = bounciness;
    shapeChanged();
}

Rigidbody2D* Collider::attachedRigidbody() const {
    // Null before awake, even if the object has a body, because the world does the matching.
    return world_ != nullptr ? world_->attachedBody(const_cast<Collider&>(*this)) : nullptr;
}

Vec2 Collider::closestPoint(Vec2 worldPoint) const {
    return world_ != nullptr ? world_->closestPoint(*this, worldPoint) : worldPoint;
}

}  // namespace crease
