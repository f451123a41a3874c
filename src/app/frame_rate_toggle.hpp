#pragma once

#include "platform/objects/component.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

// F3 shows or hides the frame-rate label, in every scene: it sits on an object kept across loads.
class FrameRateToggle : public Component {
public:
    Ref<GameObject> label;

    static void describe(TypeBuilder<FrameRateToggle>& t);
    void update() override;
};

}  // namespace crease
