/*
 * Reports the configured chapter to UnlockerStage as soon as the scene starts, so the story need
 * not be played to its end.
 */
#include "progress/chapter_watched.hpp"

#include "platform/objects/registry.hpp"
#include "progress/unlocker_stage.hpp"

namespace crease {

void ChapterWatched::start() { UnlockerStage::ChapterWatchedStatic(chapter); }

void ChapterWatched::describe(TypeBuilder<ChapterWatched>& t) {
    t.field("chapter", &ChapterWatched::chapter);
}

CREASE_COMPONENT(ChapterWatched, "ChapterWatched");

}  // namespace crease
