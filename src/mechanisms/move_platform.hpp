#pragma once

#include <cstdint>
#include <vector>

#include "mechanisms/sticking_platform.hpp"
#include "platform/objects/game_object.hpp"

namespace crease {

// A patrolling platform: glides from stop to stop in array order, covering a fixed share of
// the remaining distance each physics step, so that it eases into every stop.
class MovePlatform : public StickingPlatform {
public:
    std::vector<Ref<GameObject>> nodes;
    std::vector<float> SpeedNode;
    float delayStart = 0;
    float elapsed = 0;
    std::int32_t currentNode = 0;
    float minDist = 0.1f;

    void Behaviour() override;
    // One movement step of `deltaTime` seconds towards the current stop.
    void MoveToNode(float deltaTime);

    static void describe(TypeBuilder<MovePlatform>& t);
    void start() override;
};

}  // namespace crease
