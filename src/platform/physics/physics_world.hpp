#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/objects/engine_service.hpp"
#include "platform/base/math_types.hpp"
#include "platform/physics/layer_mask.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Collider;
class Rigidbody2D;
class Runtime;

// The project's physics settings, from "project.json" in the assets folder:
//   {"gravity": [0, -9.81], "queriesHitTriggers": true, "physicsLayers": {"Ground": 8}}
// Every key is optional; other keys of the file belong to other services.
struct PhysicsSettings {
    Vec2 gravity{0, -9.81f};
    // Whether casts hit trigger colliders.
    bool queriesHitTriggers = true;
    std::map<std::string, int, std::less<>> layers;
};

// Defaults when the file or a key is missing; throws ContentError naming the key for a bad value.
PhysicsSettings readPhysicsSettings(const std::filesystem::path& assetsDir);

class PhysicsWorld;
// Adds the physics service with the project's settings. Call it before loading scenes that
// hold bodies or colliders.
PhysicsWorld& installPhysics(Runtime& runtime);

struct CastHit {
    Ref<Collider> collider;
    // Where the cast shape touches the collider.
    Vec2 point;
    // The collider's surface normal there, pointing back at the cast shape.
    Vec2 normal;
    // The cast shape's centre when it touches.
    Vec2 centroid;
    // How far the shape travelled before the contact, and that as a fraction of the cast.
    float distance = 0;
    float fraction = 0;
};

// The 2D physics service: one Box2D world that the bodies and colliders of the scene live in.
// Each physics step it takes along objects moved through their transforms, steps the world,
// writes bodies back to their transforms, and then delivers the trigger and collision
// callbacks gathered during the step to the components of both objects (never from inside
// the world step, so handlers may destroy objects, move bodies or load scenes). Callbacks are
// per collider pair: one enter when two colliders start touching, one exit when they stop.
class PhysicsWorld : public EngineService {
public:
    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& settings() const { return settings_; }
    Vec2 gravity() const { return settings_.gravity; }
    void setGravity(Vec2 gravity);

    // The first collider in `mask` that a circle of `radius` meets when moved from `origin`
    // along `direction` for `distance`. A collider that already overlaps the circle at the
    // start is hit at distance 0 with the normal against the direction.
    std::optional<CastHit> circleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                      LayerMask mask = LayerMask::all());

    // Takes bodies and colliders to where their objects are now. Steps and casts do this
    // themselves.
    void syncTransforms();

    void physicsStep(Runtime& runtime, float dt) override;

private:
    friend class Collider;
    friend class Rigidbody2D;
    struct Impl;

    void addBody(Rigidbody2D& body);
    void removeBody(Rigidbody2D& body);
    void applyMass(Rigidbody2D& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider, bool notify);
    Vec2 closestPoint(const Collider& collider, Vec2 point);
    Rigidbody2D* attachedBody(Collider& collider);

    PhysicsSettings settings_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace crease
