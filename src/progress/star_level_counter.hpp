#pragma once

#include <cstdint>

#include "platform/objects/component.hpp"
#include "platform/text/rich_text_label.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

// Shows the stars collected over a range of build indices, both ends included, against the
// three per stage that the range could give, as "17/30".
class StarLevelCounter : public Component {
public:
    // Scene fields "start" and "end"; renamed here because start() is the scene-start hook.
    std::int32_t startStage = 0;
    std::int32_t endStage = 0;
    Ref<RichTextLabel> text;

    void ChangeTextNumber();

    static void describe(TypeBuilder<StarLevelCounter>& t);
    void start() override { ChangeTextNumber(); }
};

}  // namespace crease
