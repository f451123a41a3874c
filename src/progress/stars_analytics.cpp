/*
 * Fixes the stage number at scene start and copies the picked stars on each update, so a reader
 * sees the count as of the last update. Scene index 5 with offsetID 1 gives stageID 4.
 */
#include "progress/stars_analytics.hpp"

#include "core/star_system.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

void StarsAnalytics::start() { stageID = runtime().activeSceneIndex() - offsetID; }

void StarsAnalytics::update() { stars = StarSystem::starPicked; }

void StarsAnalytics::describe(TypeBuilder<StarsAnalytics>& t) {
    t.field("stageID", &StarsAnalytics::stageID)
        .field("stars", &StarsAnalytics::stars)
        .field("offsetID", &StarsAnalytics::offsetID);
}

CREASE_COMPONENT(StarsAnalytics, "StarsAnalytics");

}  // namespace crease
