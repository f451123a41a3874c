/*
 * Compares the star total with requirementStars once, at scene start, and switches the two objects
 * to opposite states. A total equal to the requirement counts as open: 30 stars open a chapter
 * that needs 30.
 */
#include "progress/chapter_unlock_notice.hpp"

#include "core/star_system.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(ChapterUnlockNotice, "ChapterUnlockNotice");

void ChapterUnlockNotice::describe(TypeBuilder<ChapterUnlockNotice>& t) {
    t.field("requirementStars", &ChapterUnlockNotice::requirementStars)
        .field("unlocked", &ChapterUnlockNotice::unlocked)
        .field("locked", &ChapterUnlockNotice::locked);
}

void ChapterUnlockNotice::start() {
    const bool open = StarSystem::GetStarsTotalStatic() >= requirementStars;
    unlocked->setActive(open);
    if (GameObject* l = locked.tryGet()) l->setActive(!open);
}

}  // namespace crease
