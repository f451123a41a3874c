#pragma once

#include <cstdint>

#include "platform/objects/component.hpp"

namespace crease {

// Gives a background piece a random turn, size and drawing layer when the scene starts, so
// that copies of one doodle do not look stamped.
class BackgroundRandomizerSize : public Component {
public:
    bool rot = false;
    bool size = false;
    bool layer = false;
    float MinRot = 0, MaxRot = 0;
    float MinSize = 1, MaxSize = 1;
    std::int32_t MinLayer = -200;
    // Excluded: the layer is drawn from MinLayer up to MaxLayer - 1.
    std::int32_t MaxLayer = -190;

    static void describe(TypeBuilder<BackgroundRandomizerSize>& t);
    void start() override;
};

}  // namespace crease
