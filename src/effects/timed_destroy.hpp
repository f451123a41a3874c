#pragma once

#include "platform/objects/component.hpp"

namespace crease {

// Removes its object after `time` seconds of game time, such as a star's sound once played.
class TimedDestroy : public Component {
public:
    float time = 1;

    static void describe(TypeBuilder<TimedDestroy>& t);
    void start() override;

private:
    Sequence destroyLater();
};

}  // namespace crease
