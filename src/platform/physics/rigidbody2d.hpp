#pragma once

#include <cstdint>
#include <vector>

#include "platform/objects/component.hpp"
#include "platform/base/math_types.hpp"
#include "platform/objects/registry.hpp"

class b2Body;

namespace crease {

class Collider;
class PhysicsWorld;

enum class BodyType { Dynamic, Kinematic, Static };
// Force: spread over the next physics step (newtons). Impulse: a change of momentum now.
enum class ForceMode { Force, Impulse };

// A 2D rigid body on an object: it moves the object's transform after every physics step, and
// an object moved through its transform takes the body along before the next one. Colliders on
// the object and below it move with the body. Angles are in degrees.
class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;
    static void describe(TypeBuilder<Rigidbody2D>& t);

    BodyType bodyType() const { return type_; }
    void setBodyType(BodyType type);
    bool isKinematic() const { return type_ == BodyType::Kinematic; }
    // true: kinematic (moved only by velocity and moves, not by forces); false: dynamic.
    void setKinematic(bool kinematic) { setBodyType(kinematic ? BodyType::Kinematic : BodyType::Dynamic); }

    Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    float mass() const { return mass_; }
    // Must be positive; the colliders' densities only spread it.
    void setMass(float mass);
    float linearDrag() const { return linearDrag_; }
    void setLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool fixed);
    // A body that is not simulated neither moves nor touches anything.
    bool simulated() const { return simulated_; }
    void setSimulated(bool simulated) { simulated_ = simulated; }

    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    // Moves the body to a world position during the next physics step, pushing what is in
    // the way; the last call before the step wins.
    void movePosition(Vec2 position);
    // The body's world position and rotation as the simulation has them.
    Vec2 position() const;
    float rotation() const;

    void awake() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;

    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1;
    float gravityScale_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    bool fixedRotation_ = false;
    bool simulated_ = true;
    Vec2 velocity_;
    float angularVelocity_ = 0;

    // Simulation state, owned by the physics world.
    PhysicsWorld* world_ = nullptr;
    std::size_t slot_ = 0;
    b2Body* body_ = nullptr;
    std::vector<Collider*> colliders_;
    std::uint64_t stamp_ = 0;
    Vec2 scale_{1, 1};
    Vec2 moveTarget_;
    Vec2 velocityBeforeMove_;
    bool hasMove_ = false;
    bool moving_ = false;
    bool massDirty_ = true;
};

template <>
struct FieldCodec<BodyType> {
    static BodyType read(const Json& j, const LoadContext& ctx);
};

}  // namespace crease
