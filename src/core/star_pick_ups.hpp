#pragma once

#include "platform/objects/component.hpp"
#include "platform/content/content_loader.hpp"

namespace crease {

// A star: the slime takes it by touching it, and a copy of its sound plays a little higher
// for each star of the attempt. Stars are taken only until the stage is cleared.
class StarPickUps : public Component {
public:
    Template sfx;

    static void describe(TypeBuilder<StarPickUps>& t);
    void onTriggerEnter(Collider& other) override;
};

}  // namespace crease
