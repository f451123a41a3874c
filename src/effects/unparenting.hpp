#pragma once

#include "platform/objects/component.hpp"

namespace crease {

// Leaves its parent when the scene starts, staying where it is in the world: a piece placed
// with its group that must not fold or move with it.
class Unparenting : public Component {
public:
    static void describe(TypeBuilder<Unparenting>&) {}
    void start() override;
};

}  // namespace crease
