#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/objects/component.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/text/rich_text_label.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

// One stage's entry on a selection screen: its title, its best stars as marks, and the
// action that plays it. The stage's build index is level + OffsetStage.
class StageSelectionPanel : public Component {
public:
    std::int32_t level = 0;
    std::string LevelTitle = "1-1";
    std::vector<Ref<GameObject>> stars = std::vector<Ref<GameObject>>(3);  // the three marks
    Ref<RichTextLabel> TitleText;
    std::int32_t OffsetStage = 1;

    // Loads the stage directly, without a fade. For the entry's button.
    void Load();

    static void describe(TypeBuilder<StageSelectionPanel>& t);
    // Shows the title and exactly as many marks as the stage's best stars.
    void start() override;
};

}  // namespace crease
