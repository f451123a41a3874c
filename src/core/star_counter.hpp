#pragma once

#include <vector>

#include "platform/objects/component.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

// The stage HUD's star marks: mark i shows once i + 1 stars were picked in this attempt.
class StarCounter : public Component {
public:
    std::vector<Ref<GameObject>> marks;  // mark 0 first

    static void describe(TypeBuilder<StarCounter>& t);
    void start() override;
    void update() override;

private:
    void show();
    int shown_ = -1;
};

}  // namespace crease
