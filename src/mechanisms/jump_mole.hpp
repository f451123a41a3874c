#pragma once

#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Rigidbody2D;

// A jumping mole: hops upwards on the key "space", at most once per `Delayer` seconds.
class JumpMole : public Component {
public:
    float Force = 1000;
    // Starts high so that the first press hops at once.
    float elapsedtime = 1000;
    const float Delayer = 1;

    static void describe(TypeBuilder<JumpMole>& t);
    void start() override;
    void update() override;

private:
    Ref<Rigidbody2D> body_;
};

}  // namespace crease
