#pragma once

#include <vector>

#include "platform/objects/component.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

// The star marks of the result screen.
class ActivateStar : public Component {
public:
    std::vector<Ref<GameObject>> stars;  // mark 0 first

    // Shows mark starNumber if that many stars were picked in this attempt, hides it otherwise.
    void Activate(int starNumber);

    static void describe(TypeBuilder<ActivateStar>& t);
};

}  // namespace crease
