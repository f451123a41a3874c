/*
 * Compares the shared star count with the last one shown and switches the marks only when they
 * differ.
 */
#include "core/star_counter.hpp"

#include "core/star_system.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

void StarCounter::describe(TypeBuilder<StarCounter>& t) { t.field("marks", &StarCounter::marks); }

void StarCounter::start() { show(); }

void StarCounter::update() {
    if (shown_ != StarSystem::starPicked) show();
}

void StarCounter::show() {
    shown_ = StarSystem::starPicked;
    // With 2 picked, marks 0 and 1 show and later ones hide.
    for (std::size_t i = 0; i < marks.size(); ++i) marks[i]->setActive(static_cast<int>(i) < shown_);
}

CREASE_COMPONENT(StarCounter, "StarCounter");

}  // namespace crease
