/*
 * Switches one star mark on or off by comparing its index with the shared count of picked stars;
 * an index outside the list throws.
 */
#include "core/activate_star.hpp"

#include <string>

#include "core/star_system.hpp"
#include "platform/base/errors.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

void ActivateStar::Activate(int starNumber) {
    if (starNumber < 0 || static_cast<std::size_t>(starNumber) >= stars.size())
        throw IndexOutOfRange("no star mark " + std::to_string(starNumber) + " (there are " +
                              std::to_string(stars.size()) + ")");
    // Marks count from 0, so with two stars picked marks 0 and 1 show and mark 2 is hidden.
    stars[static_cast<std::size_t>(starNumber)]->setActive(starNumber < StarSystem::starPicked);
}

void ActivateStar::describe(TypeBuilder<ActivateStar>& t) {
    t.field("stars", &ActivateStar::stars).operation("Activate", &ActivateStar::Activate);
}

CREASE_COMPONENT(ActivateStar, "ActivateStar");

}  // namespace crease
