#pragma once

#include "core/swipe_detector.hpp"
#include "platform/objects/component.hpp"

namespace crease {

// Writes each recognised swipe to the log, for checking touch screens. Every logger created
// adds one handler that stays for the rest of the run; the handler holds nothing of the
// logger, so it outlives it safely.
class SwipeLogger : public Component {
public:
    static void describe(TypeBuilder<SwipeLogger>&) {}
    void awake() override;
};

}  // namespace crease
