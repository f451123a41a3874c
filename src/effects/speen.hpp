#pragma once

#include "platform/objects/component.hpp"

namespace crease {

// Spins its object about its own centre, 100 degrees a second per unit of `speed`.
class Speen : public Component {
public:
    float speed = 1;

    static void describe(TypeBuilder<Speen>& t);
    void update() override;
};

}  // namespace crease
