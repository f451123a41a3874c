#pragma once

#include "platform/objects/component.hpp"

namespace crease {

// Binds the canvas on its object to the scene's main camera, on the "UI" sorting layer, as
// the scene starts; a later change of main camera leaves the canvas where it is.
class FindMainCamera : public Component {
public:
    static void describe(TypeBuilder<FindMainCamera>& t);
    void start() override;
};

}  // namespace crease
