/*
 * Picks one of two stored texts by the process-wide language code and puts it on the Text and
 * RichTextLabel of the same object, where present. This runs once, at start, so a language change
 * afterwards needs another ChangeLanguage call for each label.
 */
#include "settings/text_changer_language.hpp"

#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/text/rich_text_label.hpp"
#include "platform/text/text.hpp"
#include "state/game_state.hpp"

namespace crease {

CREASE_COMPONENT(TextChangerLanguage, "TextChangerLanguage");

void TextChangerLanguage::describe(TypeBuilder<TextChangerLanguage>& t) {
    t.field("Eng", &TextChangerLanguage::Eng).field("Esp", &TextChangerLanguage::Esp);
}

void TextChangerLanguage::start() {
    GameObject& o = gameObject();
    if (Text* plain = o.getComponent<Text>()) ChangeLanguage(*plain);
    // A rich label is the same component in a canvas and in the world (under a WorldLabel).
    if (RichTextLabel* rich = o.getComponent<RichTextLabel>()) ChangeLanguage(*rich);
}

void TextChangerLanguage::ChangeLanguage(Label& label) const {
    const std::string& language = LanguageSelectorState::Language;
    if (language == "en")
        label.setText(spaceLines(Eng));
    else if (language == "es")
        label.setText(spaceLines(Esp));
}

// The six typed characters `ab\ncd` become five, with a real line break in the middle. A backslash
// before another character, or at the very end, is copied as it is.
std::string TextChangerLanguage::spaceLines(const std::string& text) {
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            lines += '\n';
            ++i;
        } else {
            lines += text[i];
        }
    }
    return lines;
}

}  // namespace crease
