#pragma once

#include <cstdint>
#include <string>

#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Image;

// A platform that jumps to the mirrored place on the other half of the sheet each time its
// radial timer runs out, one letter of `pattern` per jump ("u", "d", "l", "r").
class PlatformTimerWarp : public Component {
public:
    float Timer = 1;
    std::string pattern = "ulrd";
    Ref<Image> radial;
    float elapsedTime = 0;
    std::int32_t counter = 0;

    float GetPercent() const { return elapsedTime / Timer; }
    // Applies the next letter of the pattern.
    void MovePlatform();
    // Puts the platform on the side given by the signs of x and y (0 keeps that coordinate).
    void setPosition(float x, float y);

    static void describe(TypeBuilder<PlatformTimerWarp>& t);
    void update() override;
};

}  // namespace crease
