/*
 * Registers the Probe component's fields and operations and keeps the journal its hooks write to.
 * All probes share that journal, so entries show the order of hooks across objects until a fixture
 * clears it.
 */
#include "support/probe.hpp"

#include <stdexcept>

#include "platform/objects/registry.hpp"

namespace crease::test {

std::vector<std::string> Probe::journal;

void Probe::describe(TypeBuilder<Probe>& t) {
    t.field("label", &Probe::label)
        .field("throwIn", &Probe::throwIn)
        .field("value", &Probe::value)
        .field("target", &Probe::target)
        .field("peer", &Probe::peer)
        .field("numbers", &Probe::numbers)
        .operation("Poke", &Probe::Poke)
        .operation("SetValue", &Probe::SetValue)
        .validate([](const Probe& p) {
            if (p.value < 0) throw std::invalid_argument("value must not be negative");
        });
}

void Probe::note(const char* hook) {
    // Recorded before the throw, so a failing hook still appears in the journal.
    journal.push_back(label + ":" + hook);
    if (throwIn == hook) throw std::runtime_error("probe told to fail");
}

std::vector<std::string> hookOrder(const std::string& hook) {
    std::vector<std::string> labels;
    // The colon makes the whole hook name match: for "awake", the entry "p1:awake" gives "p1".
    // Entries with an empty label are left out.
    const std::string suffix = ":" + hook;
    for (const auto& e : Probe::journal)
        if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
            labels.push_back(e.substr(0, e.size() - suffix.size()));
    return labels;
}

CREASE_COMPONENT(Probe, "Probe");

}  // namespace crease::test
