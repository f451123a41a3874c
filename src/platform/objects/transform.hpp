#pragma once

#include <cstdint>

#include "platform/base/math_types.hpp"

namespace crease {

class GameObject;

// Local position, z rotation in degrees and scale of an object; the world transform composes
// them down the object tree.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(float degrees);
    void setLocalScale(Vec3 s);

    Affine2 localMatrix() const;
    Affine2 worldMatrix() const;

    // World position; z is the sum of the local z values down the tree.
    Vec3 position() const;
    void setPosition(Vec3 world);
    // World rotation in degrees (sum of the local rotations).
    float rotation() const;
    void setRotation(float worldDegrees);
    Vec2 lossyScale() const;

    Vec2 transformPoint(Vec2 local) const { return worldMatrix().apply(local); }
    Vec2 inverseTransformPoint(Vec2 world) const { return worldMatrix().inverse().apply(world); }

    // Counts changes of this transform; services compare it to see when an object was moved.
    std::uint32_t version() const { return version_; }

private:
    GameObject* owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    std::uint32_t version_ = 0;
};

}  // namespace crease
