/*
 * Fills one stage's entry at scene start and loads that stage on Load(). The same sum serves as
 * index into StagesStars and as build index, so the two must keep the same numbering: level 4 with
 * OffsetStage 1 reads entry 5 and loads scene 5.
 */
#include "progress/stage_selection_panel.hpp"

#include <string>

#include "core/stage_manager.hpp"
#include "core/star_system.hpp"
#include "platform/base/errors.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

void StageSelectionPanel::Load() { StageManager::LoadScene(level + OffsetStage); }

void StageSelectionPanel::start() {
    TitleText->setText(LevelTitle);
    // Added in 64 bits, so two large scene values cannot overflow before the lookup.
    const int best = StarSystem::StagesStars[static_cast<long long>(level) + OffsetStage];
    // Always one mark per star a stage holds, whatever the scene gave.
    constexpr std::size_t kStarMarks = 3;
    // With a best of 2, marks 0 and 1 show and mark 2 is hidden. Marks after the third are not
    // touched.
    for (std::size_t i = 0; i < kStarMarks; ++i) {
        if (i >= stars.size())
            throw IndexOutOfRange("no star mark " + std::to_string(i) + " (there are " +
                                  std::to_string(stars.size()) + ")");
        stars[i]->setActive(static_cast<int>(i) < best);
    }
}

void StageSelectionPanel::describe(TypeBuilder<StageSelectionPanel>& t) {
    t.field("level", &StageSelectionPanel::level)
        .field("LevelTitle", &StageSelectionPanel::LevelTitle)
        .field("stars", &StageSelectionPanel::stars)
        .field("TitleText", &StageSelectionPanel::TitleText)
        .field("OffsetStage", &StageSelectionPanel::OffsetStage)
        .operation("Load", &StageSelectionPanel::Load);
}

CREASE_COMPONENT(StageSelectionPanel, "StageSelectionPanel");

}  // namespace crease
