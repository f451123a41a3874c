#pragma once

#include <cstdint>

#include "platform/objects/component.hpp"

namespace crease {

// The running stage's number and the stars picked up so far, for the analytics tracker.
class StarsAnalytics : public Component {
public:
    std::int32_t stageID = 0;
    std::int32_t stars = 0;
    std::int32_t offsetID = 1;  // build index of stage number 0

    static void describe(TypeBuilder<StarsAnalytics>& t);
    void start() override;
    void update() override;
};

}  // namespace crease
