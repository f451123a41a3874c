/*
 * Hands out index and generation pairs from one process-wide table, reusing freed slots before
 * growing it.
 */
#include "platform/handle_table.hpp"

namespace crease {
namespace {
struct Table {
    std::vector<std::uint32_t> generations;
    std::vector<std::uint32_t> freeSlots;
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

HandleTable::Id HandleTable::acquire() {
    Table& t = table();
    if (!t.freeSlots.empty()) {
        std::uint32_t index = t.freeSlots.back();
        t.freeSlots.pop_back();
        return {index, t.generations[index]};
    }
    t.generations.push_back(1);
    return {static_cast<std::uint32_t>(t.generations.size() - 1), 1};
}

void HandleTable::release(Id id) {
    Table& t = table();
    // A stale or repeated release stops here, so no slot is listed free twice.
    if (!alive(id)) return;
    std::uint32_t& g = t.generations[id.index];
    // Slot 3 at generation 1 moves to 2, so an old {3, 1} fails alive(). Wrapping past 4294967295
    // gives 1, because 0 marks no target.
    g = g + 1 == 0 ? 1 : g + 1;
    t.freeSlots.push_back(id.index);
}

bool HandleTable::alive(Id id) {
    const Table& t = table();
    return id.generation != 0 && id.index < t.generations.size() &&
           t.generations[id.index] == id.generation;
}

}  // namespace crease
