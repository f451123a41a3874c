#pragma once

#include "platform/objects/component.hpp"
#include "platform/content/content_loader.hpp"
#include "platform/objects/scene.hpp"

namespace crease {

// On a launched slime: it bursts on its first enabled contact, leaving the splash `fx`.
class SlimeLaunchBehaviour : public Component {
public:
    Template fx;

    // Leaves the splash where the slime is and destroys the slime.
    void DestroySlime();

    static void describe(TypeBuilder<SlimeLaunchBehaviour>& t);
    void onCollisionEnter(const Collision& collision) override;
};

}  // namespace crease
