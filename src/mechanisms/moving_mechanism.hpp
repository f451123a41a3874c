#pragma once

#include <cstdint>

#include "mechanisms/sticking_platform.hpp"

namespace crease {

class Collider;
class SpriteShapeController;

// A fold-driven platform: each fold that starts moves it one node along the path drawn by the
// sprite shape of its first child, back and forth on an open path and round on a closed one,
// with an exponential ease. Optional `spikes` are armed only while it travels forwards.
class MovingMechanism : public StickingPlatform {
public:
    Ref<SpriteShapeController> trails;
    bool Inverted = false;
    std::int32_t nodeIndex = 0;
    float speed = 1;
    float curve = 5;
    std::int32_t Reverse = 1;
    float t = 0;
    bool lastFrameFolding = false;
    bool isMoving = false;
    Ref<Collider> spikes;

    // World position of control point `id` of the drawn path, turned by this object's angle.
    Vec3 GetNodePosition(std::int32_t id) const;
    // The node `value` steps from nodeIndex by the end rules; at an end of an open path it
    // turns Reverse round.
    std::int32_t IncrementIndex(std::int32_t value);
    // 0 at x = 0 to 1 at x = 1 along curve^x.
    static float expFormule(float x, float curve);

    static void describe(TypeBuilder<MovingMechanism>& t);
    void start() override;
    void update() override;

private:
    Sequence GoToNode(Vec3 initialPoint, Vec3 endPoint, float moveSpeed, float easeCurve);
    std::int32_t nodeCount() const;
};

}  // namespace crease
