/*
 * Watches the shared folding flag and, when it rises, sends the platform to a neighbouring node of
 * a drawn path. start binds the path and detaches it; after that update picks the two end points
 * through IncrementIndex and GetNodePosition and starts GoToNode, which does the moving in physics
 * steps. nodeIndex and Reverse hold the place and heading between folds, while isMoving keeps two
 * moves from overlapping.
 */
#include "mechanisms/moving_mechanism.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/folding_script.hpp"
#include "platform/base/errors.hpp"
#include "platform/physics/collider.hpp"
#include "platform/render/sprite_shape_controller.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

namespace {

// The path is the sprite shape of the first child; it needs a point to stand on.
SpriteShapeController& drawnPath(const GameObject& mechanism) {
    if (mechanism.childCount() == 0)
        throw MissingComponent("'" + mechanism.path() + "' has no child with the drawn path");
    auto& shape = mechanism.child(0).requireComponent<SpriteShapeController>();
    if (shape.points.empty())
        throw std::invalid_argument("the drawn path on '" + mechanism.child(0).path() + "' has no points");
    return shape;
}

}  // namespace

void MovingMechanism::describe(TypeBuilder<MovingMechanism>& b) {
    b.field("Inverted", &MovingMechanism::Inverted)
        .field("nodeIndex", &MovingMechanism::nodeIndex)
        .field("speed", &MovingMechanism::speed)
        .field("curve", &MovingMechanism::curve)
        .field("spikes", &MovingMechanism::spikes)
        .validate([](const MovingMechanism& m) {
            // A move ends only when its progress reaches 1, and the ease divides by curve - 1.
            if (!(m.speed > 0))
                throw std::invalid_argument("speed must be positive, got " + std::to_string(m.speed));
            if (!(m.curve > 0) || m.curve == 1)
                throw std::invalid_argument("curve must be positive and not 1, got " +
                                            std::to_string(m.curve));
            // trails is bound only in start, so the path is looked up here; drawnPath throws if it
            // is absent or has no points.
            const auto n = drawnPath(m.gameObject()).points.size();
            if (m.nodeIndex < 0 || static_cast<std::size_t>(m.nodeIndex) >= n)
                throw std::invalid_argument("nodeIndex " + std::to_string(m.nodeIndex) +
                                            " is not a node of the " + std::to_string(n) + "-point path");
        });
}

std::int32_t MovingMechanism::nodeCount() const { return static_cast<std::int32_t>(trails->points.size()); }

void MovingMechanism::start() {
    GameObject& path = gameObject().child(0);
    // Must run before the path is detached below, because drawnPath finds it as child 0.
    trails = drawnPath(gameObject());
    const float angle = transform().rotation();
    // Left as a child, the path would travel with the platform, and the node positions read from
    // its transform would shift during each move.
    path.setParent(nullptr, true);
    path.transform().setRotation(angle);
    t = 0;
    if (Inverted) {
        Reverse = -1;
        // Inverted overrides the scene's nodeIndex and starts from the last node, heading back.
        nodeIndex = nodeCount() - 1;
    }
    transform().setPosition(GetNodePosition(nodeIndex));
    StickingPlatform::start();
}

Vec3 MovingMechanism::GetNodePosition(std::int32_t id) const {
    const SpriteShapeController& path = *trails;
    if (id < 0 || static_cast<std::size_t>(id) >= path.points.size())
        throw IndexOutOfRange("node " + std::to_string(id) + " outside the " +
                              std::to_string(path.points.size()) + " points of the path of '" +
                              gameObject().path() + "'");
    const Vec2 p = path.points[static_cast<std::size_t>(id)];
    const float a = transform().rotation() * kDegToRad;
    const Vec3 at = path.transform().position();
    // A plain rotation plus the path's position: at 90 degrees, point (2, 0) on a path at (10, 5)
    // lands at (10, 7).
    return {p.x * std::cos(a) - p.y * std::sin(a) + at.x, p.x * std::sin(a) + p.y * std::cos(a) + at.y, at.z};
}

// May change Reverse but never nodeIndex. On an open path of 4 nodes, a step of 1 from node 3 sets
// Reverse to -1 and returns 3, the same node, so the caller has to ask again. A closed path
// returns 0 there and keeps its heading.
std::int32_t MovingMechanism::IncrementIndex(std::int32_t value) {
    const std::int32_t n = nodeCount();
    const std::int32_t i = nodeIndex + value;
    if (i >= 0 && i < n) return i;
    const bool open = !trails->closed;
    if (i >= n) {
        if (!open) return 0;
        Reverse = -1;
        return n - 1;
    }
    if (!open) return n - 1;
    Reverse = 1;
    return 0;
}

// Slow at first, then faster for a base above 1: base 5 at x = 0.5 gives about 0.31. A base of 1
// would divide by zero.
float MovingMechanism::expFormule(float x, float base) {
    x = std::clamp(x, 0.0f, 1.0f);
    return (std::pow(base, x) - 1) / (base - 1);
}

void MovingMechanism::update() {
    if (FoldingScript::isFolding && !lastFrameFolding && !isMoving) {
        // Called only for its effect on Reverse: at the end of an open path it turns the heading,
        // so that the next call yields a real neighbour.
        IncrementIndex(Reverse);
        const Vec3 from = GetNodePosition(nodeIndex);
        const Vec3 to = GetNodePosition(IncrementIndex(Reverse));
        startSequence("GoToNode", GoToNode(from, to, speed, curve));
        // From here nodeIndex names the destination, although the platform is still on its way.
        nodeIndex = IncrementIndex(Reverse);
        if (Collider* c = spikes.tryGet()) c->setEnabled(Reverse == 1);
    }
    // Recorded even when no move started, so a fold that begins during a move is dropped, not
    // postponed.
    lastFrameFolding = FoldingScript::isFolding;
}

Sequence MovingMechanism::GoToNode(Vec3 initialPoint, Vec3 endPoint, float moveSpeed, float easeCurve) {
    t = 0;
    isMoving = true;
    co_await waitPhysicsStep();
    const float step = runtime().clock().fixedDeltaTime();
    while (t < 1) {
        const float k = std::clamp(expFormule(t, easeCurve), 0.0f, 1.0f);
        transform().setPosition(initialPoint + (endPoint - initialPoint) * k);
        // Progress grows by moveSpeed per second, so a move lasts about 1 / moveSpeed seconds
        // whatever the distance.
        t += moveSpeed * step;
        co_await waitPhysicsStep();
    }
    // The loop's last position was computed with t below 1, so the exact end point is set here.
    transform().setPosition(endPoint);
    isMoving = false;
}

CREASE_COMPONENT(MovingMechanism, "MovingMechanism");

}  // namespace crease
