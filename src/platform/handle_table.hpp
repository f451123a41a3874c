#pragma once

#include <cstdint>
#include <vector>

namespace crease {

// Slots for every live object and component. A slot's generation changes when its target dies,
// so a handle taken earlier can tell that its target is gone without touching freed memory.
class HandleTable {
public:
    struct Id {
        std::uint32_t index = 0;
        std::uint32_t generation = 0;  // 0 never names a live target
    };

    static Id acquire();
    static void release(Id id);
    static bool alive(Id id);
};

}  // namespace crease
