/*
 * Draws every number from one Mersenne Twister engine, so each draw shifts the ones after it.
 */
#include "platform/base/random.hpp"

#include <random>

#include "platform/base/process_state.hpp"

namespace crease {
namespace {
constexpr std::uint32_t kDefaultSeed = 12345u;
std::uint32_t gSeed = kDefaultSeed;
std::mt19937& engine() {
    static std::mt19937 e(kDefaultSeed);
    return e;
}
float unit() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine()); }
const bool gReset = ProcessState::add([] {
    gSeed = kDefaultSeed;
    engine().seed(kDefaultSeed);
});
}  // namespace

void Random::seed(std::uint32_t s) {
    gSeed = s;
    engine().seed(s);
}

std::uint32_t Random::lastSeed() { return gSeed; }

void Random::startScene() { engine().seed(gSeed); }

float Random::range(float min, float max) { return min + (max - min) * unit(); }

int Random::range(int min, int max) {
    // An empty range gives min without drawing; uniform_int_distribution needs its lower bound not
    // to exceed max - 1.
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(engine());
}

Vec2 Random::insideUnitCircle() {
    // Points of the square outside the circle are drawn again, which keeps the density even. This
    // takes about 1.27 tries on average, so the count of numbers used varies.
    for (;;) {
        Vec2 p{unit() * 2 - 1, unit() * 2 - 1};
        if (p.dot(p) <= 1) return p;
    }
}

Vec3 Random::insideUnitSphere() {
    for (;;) {
        Vec3 p{unit() * 2 - 1, unit() * 2 - 1, unit() * 2 - 1};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1) return p;
    }
}

}  // namespace crease
