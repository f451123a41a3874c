#pragma once

#include "platform/objects/component.hpp"
#include "platform/objects/game_object.hpp"

namespace crease {

// Keeps one of the menu's two play buttons: through the consent dialog until consent is
// stored, straight on after.
class ShowPrivacy : public Component {
public:
    Ref<GameObject> PlayPrivacy;
    Ref<GameObject> PlayNOPrivacy;

    static void describe(TypeBuilder<ShowPrivacy>& t);
    void start() override;
};

}  // namespace crease
