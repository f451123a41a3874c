#pragma once

#include "platform/objects/component.hpp"

namespace crease {

// Kills the slime that touches it, until the stage is cleared.
class Spike : public Component {
public:
    static void describe(TypeBuilder<Spike>&) {}
    void onTriggerEnter(Collider& other) override;
};

}  // namespace crease
