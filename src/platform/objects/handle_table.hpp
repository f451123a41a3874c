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
        bool operator==(const Id&) const = default;
    };

    static Id acquire();
    static void release(Id id);
    // Called for every handle use and every resumed sequence, so it is inline.
    static bool alive(Id id) {
        return id.generation != 0 && id.index < generations_.size() &&
               generations_[id.index] == id.generation;
    }

private:
    static inline std::vector<std::uint32_t> generations_;
    static inline std::vector<std::uint32_t> freeSlots_;
};

}  // namespace crease
