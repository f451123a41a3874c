/*
 * Exposes a Box2D body as a component whose settings can be used before the body exists. Setters
 * check the value and store it, then pass it on if there is a body; getters for motion read the
 * live body and fall back to the stored value or the transform. awake registers the component with
 * the PhysicsWorld, and onDestroy and the destructor take it out again. Angles are in degrees here
 * and in radians in Box2D.
 */
#include "platform/physics/rigidbody2d.hpp"

#include <box2d/box2d.h>

#include <cmath>
#include <stdexcept>

#include "platform/content/content_file.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

CREASE_COMPONENT(Rigidbody2D, "Rigidbody2D");

namespace {
void checkFinite(float v, const char* what) {
    if (!std::isfinite(v)) throw std::invalid_argument(std::string(what) + " must be finite");
}
void checkMass(float m) {
    // Written as a negation so that NaN is rejected along with zero and negative values.
    if (!(m > 0) || !std::isfinite(m))
        throw std::invalid_argument("mass must be positive, got " + std::to_string(m));
    if (m > 1e6f) throw std::invalid_argument("mass must be at most 1000000, got " + std::to_string(m));
}
// Faster than this crosses a stage many times in one physics step.
void checkSpeed(float v, const char* what) {
    // NaN fails this comparison too, so no separate finite check is needed.
    if (!(std::fabs(v) <= ContentLimits::kMaxWorldExtent))
        throw std::invalid_argument(std::string(what) + " must be within " +
                                    std::to_string(static_cast<int>(ContentLimits::kMaxWorldExtent)) +
                                    " units a second");
}
void checkDrag(float d, const char* what) {
    if (!(d >= 0) || !std::isfinite(d))
        throw std::invalid_argument(std::string(what) + " must not be negative");
}
b2BodyType toB2(BodyType t) {
    return t == BodyType::Kinematic ? b2_kinematicBody
           : t == BodyType::Static  ? b2_staticBody
                                    : b2_dynamicBody;
}
}  // namespace

// Names must match exactly, case included. Anything else ends in ctx.fail, which has to leave
// without returning because no value follows it.
BodyType FieldCodec<BodyType>::read(const Json& j, const LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s == "Dynamic") return BodyType::Dynamic;
        if (s == "Kinematic") return BodyType::Kinematic;
        if (s == "Static") return BodyType::Static;
    }
    ctx.fail("expected \"Dynamic\", \"Kinematic\" or \"Static\", got " + j.dump());
}

void Rigidbody2D::describe(TypeBuilder<Rigidbody2D>& t) {
    t.field("bodyType", &Rigidbody2D::type_)
        .field("mass", &Rigidbody2D::mass_)
        .field("gravityScale", &Rigidbody2D::gravityScale_)
        .field("linearDrag", &Rigidbody2D::linearDrag_)
        .field("angularDrag", &Rigidbody2D::angularDrag_)
        .field("fixedRotation", &Rigidbody2D::fixedRotation_)
        .field("simulated", &Rigidbody2D::simulated_)
        .field("velocity", &Rigidbody2D::velocity_)
        .field("angularVelocity", &Rigidbody2D::angularVelocity_)
        .validate([](const Rigidbody2D& rb) {
            checkMass(rb.mass_);
            checkFinite(rb.gravityScale_, "gravityScale");
            checkDrag(rb.linearDrag_, "linearDrag");
            checkDrag(rb.angularDrag_, "angularDrag");
            checkSpeed(rb.velocity_.x, "velocity");
            checkSpeed(rb.velocity_.y, "velocity");
            checkFinite(rb.angularVelocity_, "angularVelocity");
        });
}

// The world keeps plain pointers to its bodies, so this one must be out of its lists before the
// memory goes.
Rigidbody2D::~Rigidbody2D() {
    if (world_ != nullptr) world_->removeBody(*this);
}

void Rigidbody2D::awake() {
    runtime().requireService<PhysicsWorld>("physics is not installed in this runtime").addBody(*this);
}

void Rigidbody2D::onDestroy() {
    if (world_ != nullptr) world_->removeBody(*this);
}

void Rigidbody2D::setBodyType(BodyType type) {
    if (type == type_) return;
    type_ = type;
    if (body_ == nullptr) return;
    body_->SetType(toB2(type));
    // SetType makes Box2D recompute the mass from the fixtures, so the configured mass has to be
    // applied again afterwards.
    world_->applyMass(*this);
}

// Once there is a body, its velocity is the true one; `velocity_` holds only the last value set
// and does not follow the simulation.
Vec2 Rigidbody2D::velocity() const {
    if (body_ == nullptr) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 velocity) {
    checkFinite(velocity.x, "velocity");
    checkFinite(velocity.y, "velocity");
    velocity_ = velocity;
    if (body_ != nullptr) body_->SetLinearVelocity({velocity.x, velocity.y});
}

float Rigidbody2D::angularVelocity() const {
    return body_ == nullptr ? angularVelocity_ : body_->GetAngularVelocity() * kRadToDeg;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    checkFinite(degreesPerSecond, "angularVelocity");
    angularVelocity_ = degreesPerSecond;
    // Box2D takes radians: 180 degrees a second becomes about 3.14.
    if (body_ != nullptr) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::setGravityScale(float scale) {
    checkFinite(scale, "gravityScale");
    gravityScale_ = scale;
    if (body_ == nullptr) return;
    body_->SetGravityScale(scale);
    // A resting body would not notice its new weight until something touched it.
    body_->SetAwake(true);
}

void Rigidbody2D::setMass(float mass) {
    checkMass(mass);
    mass_ = mass;
    if (world_ != nullptr) world_->applyMass(*this);
}

void Rigidbody2D::setLinearDrag(float drag) {
    checkDrag(drag, "linearDrag");
    linearDrag_ = drag;
    if (body_ != nullptr) body_->SetLinearDamping(drag);
}

void Rigidbody2D::setAngularDrag(float drag) {
    checkDrag(drag, "angularDrag");
    angularDrag_ = drag;
    if (body_ != nullptr) body_->SetAngularDamping(drag);
}

void Rigidbody2D::setFixedRotation(bool fixed) {
    fixedRotation_ = fixed;
    if (body_ == nullptr) return;
    body_->SetFixedRotation(fixed);
    // Changing fixed rotation also makes Box2D recompute the mass data, so the mass is applied
    // again, as in setBodyType.
    world_->applyMass(*this);
}

// Without a body the force is dropped, not kept for later. A force acts over the next step while
// an impulse changes the velocity at once: on a dynamic body of mass 2, an impulse of 4 adds 2
// units a second, but a force of 4 over a step of 0.02 adds only 0.04. Both wake the body.
void Rigidbody2D::addForce(Vec2 force, ForceMode mode) {
    checkFinite(force.x, "force");
    checkFinite(force.y, "force");
    if (body_ == nullptr) return;
    if (mode == ForceMode::Force)
        body_->ApplyForceToCenter({force.x, force.y}, true);
    else
        body_->ApplyLinearImpulseToCenter({force.x, force.y}, true);
}

// Only records the request; syncBody turns it into a velocity at the next step, so position() does
// not change yet. A second call before that step replaces the first target.
void Rigidbody2D::movePosition(Vec2 position) {
    checkFinite(position.x, "position");
    checkFinite(position.y, "position");
    moveTarget_ = position;
    hasMove_ = true;
}

// Reads the body, not the transform, so a transform changed from outside shows up here only after
// syncBody has copied it over.
Vec2 Rigidbody2D::position() const {
    if (body_ == nullptr) return transform().position().xy();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    return body_ == nullptr ? transform().rotation() : body_->GetAngle() * kRadToDeg;
}

}  // namespace crease
