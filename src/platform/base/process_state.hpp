#pragma once

#include <functional>

namespace crease {

// Process-wide values put themselves back to their initial values through the resetters
// registered here. The game never calls resetAll(); tests do, to start from a fresh process.
class ProcessState {
public:
    // Runs the resetter once now (so it also gives the initial value) and keeps it.
    static bool add(std::function<void()> resetter);
    static void resetAll();
};

}  // namespace crease
