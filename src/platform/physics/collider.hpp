#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/objects/component.hpp"
#include "platform/base/math_types.hpp"
#include "platform/physics/layer_mask.hpp"
#include "platform/objects/registry.hpp"

class b2Body;
class b2Fixture;

namespace crease {

class PhysicsWorld;
class Rigidbody2D;

// Receives a collider's geometry, in its object's local space.
class ShapeSink {
public:
    virtual void circle(Vec2 center, float radius) = 0;
    // A convex outline of 3 to 8 points, either winding.
    virtual void convex(std::span<const Vec2> points) = 0;
    virtual void edge(Vec2 a, Vec2 b) = 0;
    // At most this many shapes follow: room is made for them at once.
    virtual void expect(std::size_t shapes) { (void)shapes; }

protected:
    ~ShapeSink() = default;
};

// Base of the 2D colliders. A collider belongs to the nearest Rigidbody2D on its object or
// above it; without one it is static and follows its object's transform. Trigger colliders
// report overlaps instead of colliding.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    int layer() const { return layer_.index; }
    void setLayer(int layer);
    LayerMask collidesWith() const { return collidesWith_; }
    void setCollidesWith(LayerMask mask);
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);
    // Effectors on this object act only on colliders that have this set.
    bool usedByEffector() const { return usedByEffector_; }
    void setUsedByEffector(bool used) {
        usedByEffector_ = used;
        shapeChanged();
    }

    // The body this collider moves with, nullptr when it is static.
    Rigidbody2D* attachedRigidbody() const;
    // The point of this collider nearest to a world point; the point itself when it lies
    // inside or the collider is not in the simulation.
    Vec2 closestPoint(Vec2 worldPoint) const;

    void awake() override;
    void onDestroy() override;

protected:
    template <class T>
    static void describeCommon(TypeBuilder<T>& t) {
        t.field("isTrigger", &Collider::isTrigger_)
            .field("offset", &Collider::offset_)
            .field("layer", &Collider::layer_)
            .field("collidesWith", &Collider::collidesWith_)
            .field("friction", &Collider::friction_)
            .field("bounciness", &Collider::bounciness_)
            .field("density", &Collider::density_)
            .field("usedByEffector", &Collider::usedByEffector_);
    }
    // Throws for values that cannot describe a collider.
    static void validateCommon(const Collider& c);
    // Throws unless both coordinates are finite and within the world's sane extent: Box2D
    // asserts on geometry far beyond it.
    static void checkExtent(Vec2 v, const std::string& what);

    // The geometry in the object's local space, offset included.
    virtual void buildShapes(ShapeSink& sink) const = 0;
    // Subclasses call this when their geometry changed; the next physics step rebuilds it.
    void shapeChanged() { shapeDirty_ = true; }

private:
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    Vec2 offset_;
    Layer layer_;
    LayerMask collidesWith_ = LayerMask::all();
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;
    bool usedByEffector_ = false;

    // Simulation state, owned by the physics world.
    PhysicsWorld* world_ = nullptr;
    std::size_t slot_ = 0;
    Rigidbody2D* body_ = nullptr;
    b2Body* ownBody_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    std::vector<std::uint32_t> pairs_;
    std::uint64_t stamp_ = 0;
    Vec2 builtScale_{1, 1};
    bool shapeDirty_ = true;
    bool built_ = false;
};

}  // namespace crease
