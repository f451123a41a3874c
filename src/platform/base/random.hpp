#pragma once

#include <cstdint>

#include "platform/base/math_types.hpp"

namespace crease {

// Random numbers from one process-wide, seedable generator.
class Random {
public:
    static void seed(std::uint32_t seed);
    // Restarts the numbers from the last seed when a scene starts, so that a scene draws the
    // same numbers however it was reached.
    static void startScene();
    // The seed last given (the game's own one without --seed).
    static std::uint32_t lastSeed();
    // Uniform in [min, max].
    static float range(float min, float max);
    // Uniform in [min, max): max is excluded, as for array indices.
    static int range(int min, int max);
    static Vec2 insideUnitCircle();
    static Vec3 insideUnitSphere();
};

}  // namespace crease
