/*
 * Moves a platform round a closed list of stops, each with its own speed entry. describe rejects
 * lists that do not match, start puts the platform on the first stop, and Behaviour waits out
 * delayStart once before handing every later step to MoveToNode. currentNode is the stop being
 * approached, not the one last left.
 */
#include "mechanisms/move_platform.hpp"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/base/errors.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

namespace {

void checkStops(std::size_t nodes, std::size_t speeds, std::int32_t current) {
    if (nodes == 0) throw std::invalid_argument("nodes must hold at least one stop");
    if (speeds != nodes)
        throw std::invalid_argument("SpeedNode has " + std::to_string(speeds) + " entries but nodes has " +
                                    std::to_string(nodes));
    // The sign is tested first, since a negative value cast to size_t would become a huge index.
    if (current < 0 || static_cast<std::size_t>(current) >= nodes)
        throw std::invalid_argument("currentNode " + std::to_string(current) + " is not a stop of nodes");
}

}  // namespace

void MovePlatform::describe(TypeBuilder<MovePlatform>& t) {
    t.field("nodes", &MovePlatform::nodes)
        .field("SpeedNode", &MovePlatform::SpeedNode)
        .field("delayStart", &MovePlatform::delayStart)
        .field("currentNode", &MovePlatform::currentNode)
        .field("minDist", &MovePlatform::minDist)
        .validate(
            [](const MovePlatform& p) { checkStops(p.nodes.size(), p.SpeedNode.size(), p.currentNode); });
}

void MovePlatform::start() {
    if (nodes.empty()) throw IndexOutOfRange("'" + gameObject().path() + "' has no nodes to stand on");
    // The platform starts on stop 0 whatever currentNode says; with currentNode 0 and a positive
    // minDist, the first step finds it already there and moves on to the next stop.
    transform().setPosition(nodes.front()->transform().position());
    StickingPlatform::start();
}

void MovePlatform::Behaviour() {
    const float s = runtime().clock().fixedDeltaTime();
    if (elapsed < delayStart) {
        // The step that completes the delay still returns, so movement begins on the following
        // call.
        elapsed += s;
        return;
    }
    MoveToNode(s);
}

void MovePlatform::MoveToNode(float deltaTime) {
    const std::size_t i = static_cast<std::size_t>(currentNode);
    if (currentNode < 0 || i >= nodes.size() || i >= SpeedNode.size())
        throw IndexOutOfRange("currentNode " + std::to_string(currentNode) + " outside the " +
                              std::to_string(std::min(nodes.size(), SpeedNode.size())) + " stops of '" +
                              gameObject().path() + "'");
    const Vec3 target = nodes[i]->transform().position();
    // A share of the remaining distance, not a speed in units: with an entry of 2, a 0.02 s step
    // and 10 units to go, it moves 0.4. The clamp stops a large product from overshooting.
    const float f = std::clamp(SpeedNode[i] * deltaTime, 0.0f, 1.0f);
    const Vec3 at = transform().position();
    const Vec3 next = at + (target - at) * f;
    transform().setPosition(next);
    // A share below 1 never quite closes the gap, so minDist decides arrival. The modulo leads
    // from the last stop to the first: with 3 stops, index 2 gives 0.
    if ((target - next).length() < minDist) currentNode = static_cast<std::int32_t>((i + 1) % nodes.size());
}

CREASE_COMPONENT(MovePlatform, "MovePlatform");

}  // namespace crease
