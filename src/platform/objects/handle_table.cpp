/*
 * Reuses the slot freed last, at its new generation, and grows the table only when no slot is
 * free.
 */
#include "platform/objects/handle_table.hpp"

namespace crease {

HandleTable::Id HandleTable::acquire() {
    if (!freeSlots_.empty()) {
        std::uint32_t index = freeSlots_.back();
        freeSlots_.pop_back();
        return {index, generations_[index]};
    }
    generations_.push_back(1);
    return {static_cast<std::uint32_t>(generations_.size() - 1), 1};
}

void HandleTable::release(Id id) {
    // A second release must not free the slot's next holder.
    if (!alive(id)) return;
    std::uint32_t& g = generations_[id.index];
    // Wraps from 4294967295 to 1, skipping 0.
    g = g + 1 == 0 ? 1 : g + 1;
    freeSlots_.push_back(id.index);
}

}  // namespace crease
