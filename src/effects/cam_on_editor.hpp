#pragma once

#include "platform/objects/component.hpp"

namespace crease {

// Draws the object's camera once more each frame, on request, besides its normal picture.
class CamOnEditor : public Component {
public:
    static void describe(TypeBuilder<CamOnEditor>&) {}
    void update() override;
};

}  // namespace crease
