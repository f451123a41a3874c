/*
 * Stores an object's local position, rotation and scale, and works out world values on demand by
 * walking from the owner up through its parents. Nothing is cached, so a world value reflects the
 * ancestors as they are at the call, at a cost that grows with depth. World setters convert to
 * local values and go through the local setters, which count the change.
 */
#include "platform/objects/transform.hpp"

#include "platform/objects/game_object.hpp"

namespace crease {

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    // Counts changes to this transform only: moving a parent leaves its children's versions as
    // they were.
    ++version_;
}
void Transform::setLocalRotation(float degrees) {
    localRotation_ = degrees;
    ++version_;
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    ++version_;
}

Affine2 Transform::localMatrix() const {
    return Affine2::trs(localPosition_.xy(), localRotation_, {localScale_.x, localScale_.y});
}

Affine2 Transform::worldMatrix() const {
    Affine2 m = localMatrix();
    for (const GameObject* p = owner_->parent(); p != nullptr; p = p->parent())
        m = p->transform().localMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    Affine2 m = worldMatrix();
    float z = localPosition_.z;
    for (const GameObject* p = owner_->parent(); p != nullptr; p = p->parent())
        z += p->transform().localPosition().z;
    return {m.tx, m.ty, z};
}

void Transform::setPosition(Vec3 world) {
    const GameObject* parent = owner_->parent();
    if (parent == nullptr) {
        setLocalPosition(world);
        return;
    }
    Vec2 local = parent->transform().worldMatrix().inverse().apply(world.xy());
    // Depth is outside the 2D matrix, so it is converted by subtraction: world z 5 under a parent
    // at z 2 stores 3.
    setLocalPosition({local.x, local.y, world.z - parent->transform().position().z});
}

float Transform::rotation() const {
    float r = localRotation_;
    for (const GameObject* p = owner_->parent(); p != nullptr; p = p->parent())
        r += p->transform().localRotation();
    return r;
}

void Transform::setRotation(float worldDegrees) {
    const GameObject* parent = owner_->parent();
    setLocalRotation(parent ? worldDegrees - parent->transform().rotation() : worldDegrees);
}

// Multiplies the scales axis by axis and ignores rotation: (3, 4) under (2, 1) gives (6, 4).
Vec2 Transform::lossyScale() const {
    Vec2 s{localScale_.x, localScale_.y};
    for (const GameObject* p = owner_->parent(); p != nullptr; p = p->parent()) {
        s.x *= p->transform().localScale().x;
        s.y *= p->transform().localScale().y;
    }
    return s;
}

}  // namespace crease
