/*
 * Picks the next stage from the star total and the stars of each stage, then names it or loads it.
 * stageToPlay() makes the choice; start() uses it for the label, and Continue() runs it again, so
 * the result is not cached between them. The three chapter vectors are parallel, and the
 * validation in describe() refuses lengths and ranges that stageToPlay() could not index.
 */
#include "progress/continue_game.hpp"

#include <string>
#include <string_view>

#include "core/stage_manager.hpp"
#include "core/star_system.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"
#include "state/game_texts.hpp"

namespace crease {

CREASE_COMPONENT(ContinueGame, "ContinueGame");

void ContinueGame::describe(TypeBuilder<ContinueGame>& t) {
    t.field("chapterStarts", &ContinueGame::chapterStarts)
        .field("chapterEnds", &ContinueGame::chapterEnds)
        .field("chapterStars", &ContinueGame::chapterStars)
        .field("whenDone", &ContinueGame::whenDone)
        .field("detail", &ContinueGame::detail)
        .operation("Continue", &ContinueGame::Continue)
        .validate([](const ContinueGame& c) {
            if (c.chapterStarts.size() != c.chapterStars.size() ||
                c.chapterEnds.size() != c.chapterStars.size())
                throw std::invalid_argument(
                    "chapterStarts, chapterEnds and chapterStars need one entry per chapter");
            // Index 0 is the main menu; the saved stars end where the stage ranges must.
            constexpr int kStages = static_cast<int>(decltype(StarSystem::StagesStars)::size());
            // The three tests together keep each index from start to end inside the stars table. A
            // chapter of one stage, with equal start and end, passes.
            for (std::size_t i = 0; i < c.chapterStarts.size(); ++i)
                if (c.chapterStarts[i] < 1 || c.chapterEnds[i] < c.chapterStarts[i] ||
                    c.chapterEnds[i] >= kStages)
                    throw std::invalid_argument("each chapter's stages must be build indices 1 to " +
                                                std::to_string(kStages - 1) + ", in order");
        });
}

int ContinueGame::stageToPlay() const {
    const std::int32_t total = StarSystem::GetStarsTotalStatic();
    for (std::size_t c = 0; c < chapterStarts.size(); ++c) {
        // A closed chapter ends the search, so later ones are not tried and the needs should not
        // decrease. With needs of 0, 10 and 25 and a total of 12, the first two chapters are
        // searched, and the third gives -1.
        if (total < chapterStars[c]) return -1;
        for (std::int32_t stage = chapterStarts[c]; stage <= chapterEnds[c]; ++stage)
            if (StarSystem::StagesStars[stage] == 0) return stage;
    }
    return -1;
}

void ContinueGame::Continue() {
    const int stage = stageToPlay();
    if (stage < 0)
        StageManager::LoadSceneByName(whenDone);
    else
        StageManager::LoadScene(stage);
}

void ContinueGame::start() {
    Label* label = detail.tryGet();
    if (label == nullptr) return;
    const int stage = stageToPlay();
    // The list is not asked for a negative index; a null entry selects the "every open stage
    // cleared" text below.
    const BuildList::Entry* entry = stage < 0 ? nullptr : runtime().buildList().at(stage);
    std::string name = entry ? entry->name : std::string();
    // "Stage1-3" reads "Stage 1-3", "Nivel 1-3" in Spanish.
    constexpr std::string_view kStage = "Stage";
    // A name that is just "Stage", or that already has the space, stays as it is.
    if (name.starts_with(kStage) && name.size() > kStage.size() && name[kStage.size()] != ' ')
        name.replace(0, kStage.size(), std::string(gameText(GameText::StageName)) + " ");
    label->setText(entry ? name : std::string(gameText(GameText::EveryOpenStageCleared)));
}

}  // namespace crease
