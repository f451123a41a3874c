#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/objects/component.hpp"
#include "platform/text/label.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

// The title screen's Continue: the first stage, in build order, that has no stars yet and
// whose chapter is open by the star total. A stage cleared without a star counts as not
// cleared, as the stars file is the only record of a clear. With every open stage cleared it
// leads to `whenDone` (the selection screen).
class ContinueGame : public Component {
public:
    // Build indices of each chapter's first and last stage, both included: other scenes (the
    // stories, the settings) may sit between two chapters in the build list.
    std::vector<std::int32_t> chapterStarts;
    std::vector<std::int32_t> chapterEnds;
    std::vector<std::int32_t> chapterStars;  // the star total each chapter needs
    std::string whenDone = "StageSelection";
    Ref<Label> detail;  // names the stage Continue leads to

    // The build index Continue loads, or -1 for `whenDone`.
    int stageToPlay() const;
    void Continue();

    static void describe(TypeBuilder<ContinueGame>& t);
    void start() override;
};

}  // namespace crease
