/*
 * Fades a dialogue line in letter by letter by raising the alpha of its letters' vertices, with a
 * typing sound while letters are still to come. start() finds the label, so it has to run before
 * NewLineText(), which replaces a running reveal with a new sequence. The progress in
 * currentCharacter_ belongs to one line at a time.
 */
#include "story/vn_text_lecture.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/audio/audio_source.hpp"
#include "platform/base/random.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/text/rich_text_label.hpp"
#include "state/game_state.hpp"

namespace crease {
namespace VNStory {

void VNTextLecture::describe(TypeBuilder<VNTextLecture>& t) {
    t.field("FadeSpeed", &VNTextLecture::FadeSpeed)
        .field("RolloverCharacterSpread", &VNTextLecture::RolloverCharacterSpread)
        .field("source", &VNTextLecture::source)
        .field("followTextSpeed", &VNTextLecture::followTextSpeed)
        .validate([](const VNTextLecture& l) {
            // The spread is a divisor in the reveal, so 0 has to be refused.
            if (l.RolloverCharacterSpread < 1)
                throw std::invalid_argument("RolloverCharacterSpread must be at least 1");
        });
}

void VNTextLecture::start() {
    _TextField = &gameObject().requireComponent<RichTextLabel>();
    if (followTextSpeed) FadeSpeed = DesktopSettingsState::textSpeed;
}

void VNTextLecture::NewLineText(const std::string& _line, float /*Delay*/) {
    // Two reveals at once would both move currentCharacter_, so the old one goes first.
    stopAllSequences();
    _TextField->setText(_line);
    startSequence("AnimateVertexColors", AnimateVertexColors());
}

Sequence VNTextLecture::AnimateVertexColors() {
    RichTextLabel& label = _TextField.get();
    label.forceMeshUpdate();
    for (Color32& c : label.vertexColors()) c.a = 0;
    currentCharacter_ = 0;
    // Has no exit of its own: after the last letter it goes on ticking until it is stopped, as
    // NewLineText() does.
    while (true) {
        const int n = label.characterCount();
        // With a spread of 10 a tick adds 25, so a letter is opaque on its 11th tick, capped at
        // 255. A spread above 255 divides to 0, and max keeps the letters rising.
        const int step = std::max(1, 255 / RolloverCharacterSpread);
        const auto colors = label.vertexColors();
        // An empty text has no character 0 to raise.
        for (int i = 0; i <= std::min(currentCharacter_, n - 1); ++i) {
            const RichTextLabel::CharacterInfo& info = label.characterInfo(i);
            if (!info.isVisible) continue;
            const auto first = static_cast<std::size_t>(info.vertexIndex);
            const auto alpha = static_cast<std::uint8_t>(std::min(255, colors[first].a + step));
            for (std::size_t k = 0; k < 4; ++k) colors[first + k].a = alpha;
        }
        label.updateVertexColors();
        if (currentCharacter_ + 1 < n) {
            constexpr float kLowestPitch = 0.95f;
            AudioSource& typing = source.get();
            typing.pitch = Random::range(kLowestPitch, 1.0f);
            if (!typing.isPlaying()) typing.Play();
            ++currentCharacter_;
        }
        // FadeSpeed 1 waits 0.24 s; at 30 the result is negative and a tick takes one frame.
        constexpr float kTickSeconds = 0.25f, kTickSecondsPerSpeed = 0.01f;
        const float tick = kTickSeconds - kTickSecondsPerSpeed * FadeSpeed;
        if (tick > 0)
            co_await waitSeconds(tick);
        else
            co_await nextFrame();
    }
}

}  // namespace VNStory

CREASE_COMPONENT(VNStory::VNTextLecture, "VNTextLecture");

}  // namespace crease
