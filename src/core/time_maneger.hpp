#pragma once

#include "platform/objects/component.hpp"

namespace crease {

// Sits on the paper object; the paper animation calls StartTime when the fold has turned over.
class TimeManeger : public Component {
public:
    // Ends the fold: its hold on the clock ends (time runs unless paused), folds are allowed
    // again, the paper object hides.
    void StartTime();

    static void describe(TypeBuilder<TimeManeger>& t);
};

}  // namespace crease
