#pragma once

#include <cstdint>
#include <string>

#include "platform/objects/ref.hpp"
#include "story/dialogue_label.hpp"

namespace crease {

class AudioSource;
class RichTextLabel;

namespace VNStory {

// The dialogue label's letter-by-letter reveal: the whole text is laid out once, invisible, and
// its letters fade in one after another, each still brightening while the next ones start, with
// a typing sound whose pitch varies from letter to letter.
class VNTextLecture : public DialogueLabel {
public:
    static void describe(TypeBuilder<VNTextLecture>& t);
    void start() override;

    void NewLineText(const std::string& _line, float Delay) override;

    Ref<RichTextLabel> _TextField;
    // The time between two reveal ticks is 0.25 - 0.01 * FadeSpeed seconds.
    float FadeSpeed = 1;
    // A letter gains 255 / RolloverCharacterSpread of alpha per tick.
    std::int32_t RolloverCharacterSpread = 10;
    Ref<AudioSource> source;
    // Takes FadeSpeed from the player's text speed setting when the scene starts.
    bool followTextSpeed = false;

private:
    Sequence AnimateVertexColors();

    // The newest character being revealed; every one before it is still rising or done.
    int currentCharacter_ = 0;
};

}  // namespace VNStory
}  // namespace crease
