#include "progress/chapter_unlock_notice.hpp"

#include "core/star_system.hpp"
#include "platform/registry.hpp"

namespace crease {

CREASE_COMPONENT(ChapterUnlockNotice, "ChapterUnlockNotice");

void ChapterUnlockNotice::describe(TypeBuilder<ChapterUnlockNotice>& t) {
    t.field("requirementStars", &ChapterUnlockNotice::requirementStars).field("notice", &ChapterUnlockNotice::notice);
}

void ChapterUnlockNotice::start() {
    // TotalStars is the total when the stage started; the stored table has this attempt's.
    notice->setActive(StarSystem::TotalStars < requirementStars &&
                      StarSystem::GetStarsTotalStatic() >= requirementStars);
}

}  // namespace crease
