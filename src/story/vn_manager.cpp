/*
 * Interprets the story script: statements come from the current reader, are cut into tokens at '-'
 * and carried out on the pages, the music, the dialogue label and the tap lock.
 * ReadAndDoScriptLine is the way in for taps, ended delays and chained statements alike. A
 * statement that needs no wait calls it again from inside TranslateLinesIntoCommands, so one tap
 * can run several; the others leave the next call to a tap, a timer or a page turn. The character
 * and sound methods are not reached by script words but registered as operations.
 */
#include "story/vn_manager.hpp"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "platform/audio/audio_source.hpp"
#include "platform/base/errors.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/text/label.hpp"
#include "platform/text/rich_text_label.hpp"
#include "platform/ui/image.hpp"
#include "state/game_state.hpp"
#include "story/dialogue_label.hpp"
#include "story/story_music.hpp"
#include "story/story_pages.hpp"
#include "story/vn_character.hpp"
#include "story/vn_text_reader.hpp"

namespace crease {
namespace VNStory {

namespace {

constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// Returns a view into the caller's text, which must outlive it. Text of blanks alone gives an
// empty view; without that check substr would throw on npos.
std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kWhiteSpace) - first + 1);
}

// "T-Hello-SWIPE-L" gives T, Hello, SWIPE and L. Every '-' splits, so an argument cannot contain
// one. An empty statement gives one empty token, so the list always has a first element.
std::vector<std::string> tokensOf(const std::string& statement) {
    std::vector<std::string> tokens;
    std::size_t begin = 0;
    for (std::size_t end = statement.find('-'); end != std::string::npos; end = statement.find('-', begin)) {
        tokens.push_back(statement.substr(begin, end - begin));
        begin = end + 1;
    }
    tokens.push_back(statement.substr(begin));
    return tokens;
}

// A decimal number with blanks around it and an optional sign; nothing else of the text.
template <class T>
bool parseNumber(std::string_view text, T& value) {
    text = trimmed(text);
    // from_chars accepts a minus sign but no plus.
    if (text.starts_with('+')) text.remove_prefix(1);
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit: "1.5x" yields 1.5 without an
    // error and is turned down only because `at` is not the end.
    return error == std::errc() && at == end && !text.empty();
}

// The letter has to match exactly: "l" or " L" gives 0, which the SWIPE statement takes as no
// prompt.
std::int32_t swipeDirection(std::string_view letter) {
    if (letter == "L") return 1;
    if (letter == "R") return -1;
    if (letter == "D") return 2;
    if (letter == "U") return -2;
    return 0;
}

// Takes a step back out of the count on every way out of ReadAndDoScriptLine, exceptions included;
// otherwise the count would creep up until the limit threw.
struct Nesting {
    int& depth;
    ~Nesting() { --depth; }
};

}  // namespace

void VNManager::describe(TypeBuilder<VNManager>& t) {
    t.field("_TextFile", &VNManager::_TextFile)
        .field("_TextID", &VNManager::_TextID)
        .field("story", &VNManager::story)
        .field("BGM", &VNManager::BGM)
        .field("_TextBoxTransform", &VNManager::_TextBoxTransform)
        .field("_TextBoxText", &VNManager::_TextBoxText)
        .field("_CharactersPrefabs", &VNManager::_CharactersPrefabs)
        .field("_CharactersNames", &VNManager::_CharactersNames)
        .field("_CharacterSpriteSocket", &VNManager::_CharacterSpriteSocket)
        .field("_TextBoxNameText", &VNManager::_TextBoxNameText)
        .field("_ActiveTalkColor", &VNManager::_ActiveTalkColor)
        .field("_UnactiveTalkColor", &VNManager::_UnactiveTalkColor)
        .operation("ReadAndDoScriptLine", &VNManager::ReadAndDoScriptLine)
        .operation("ContinueStory", &VNManager::ContinueStory)
        .operation("ChangeEmotion", &VNManager::ChangeEmotion)
        .operation("SetTitleBox", &VNManager::SetTitleBox)
        .operation("ShowHideCharacterOnScreen", &VNManager::ShowHideCharacterOnScreen)
        .operation("ChangeCharacterSocketPosition", &VNManager::ChangeCharacterSocketPosition)
        .operation("SetCharacterActiveTalking", &VNManager::SetCharacterActiveTalking)
        .operation("DisableAllCharacterActiveTalking", &VNManager::DisableAllCharacterActiveTalking)
        .operation("SetSound", &VNManager::SetSound)
        .operation("AudioPlay", &VNManager::AudioPlay);
}

void VNManager::start() {
    if (_TextFile.empty()) throw MissingReference("VNManager on '" + gameObject().path() + "' has no reader");
    _TextFile[0]->LoadFile();
}

VNTextReader& VNManager::reader() const {
    if (_TextID < 0 || static_cast<std::size_t>(_TextID) >= _TextFile.size())
        throw IndexOutOfRange("VNManager._TextID " + std::to_string(_TextID) + " names no reader");
    return _TextFile[static_cast<std::size_t>(_TextID)].get();
}

void VNManager::ContinueStory() { ReadAndDoScriptLine(); }

void VNManager::ReadAndDoScriptLine() {
    constexpr int kMaxNestedSteps = 256;
    // Chained statements recurse, so this bounds the stack: 256 steps may be open at once, and one
    // more throws before it is counted.
    if (nestedSteps_ >= kMaxNestedSteps)
        throw std::runtime_error("story script chains more than " + std::to_string(kMaxNestedSteps) +
                                 " statements in one step");
    ++nestedSteps_;
    const Nesting nesting{nestedSteps_};
    _STOP = false;
    while (true) {
        std::string line = reader().GetNextLine();
        if (line == "END") {
            _STOP = true;
            return;
        }
        TranslateLinesIntoCommands(std::move(line));
        if (_STOP) return;
    }
}

// Walks the tokens by hand: a word with an argument moves on by two, any other by one, so
// "T-Hello-SWIPE-L" runs T with Hello, then SWIPE with L. A word it does not know does nothing but
// still ends the step.
void VNManager::TranslateLinesIntoCommands(std::string line) {
    std::vector<std::string> tokens = tokensOf(line);
    // The statement's place in the script, counted from 1, for the errors below.
    std::int32_t number = VNTextReader::_pointer;
    // Captures by reference, so after a comment it looks at the tokens and the number of the
    // statement that took its place.
    auto argument = [&](std::size_t i, std::string_view word) -> const std::string& {
        if (i + 1 >= tokens.size())
            throw std::runtime_error("story statement " + std::to_string(number) + ": " + std::string(word) +
                                     " has no argument");
        return tokens[i + 1];
    };
    for (std::size_t i = 0; i < tokens.size();) {
        const std::string_view word = trimmed(tokens[i]);
        // Tested only where a word is expected, so "T-Room 5#" keeps its '#' as part of the text.
        if (word.find('#') != std::string_view::npos) {
            // The rest of the statement is a comment: the next statement runs in its place.
            line = reader().GetNextLine();
            number = VNTextReader::_pointer;
            // Replaces the text `word` points into, so the loop must start over before `word` is
            // used again.
            tokens = tokensOf(line);
            i = 0;
            continue;
        }
        std::size_t used = 1;
        if (word == "T") {
            // Stopped first, so the voice of the previous text does not run on under the new one.
            story->StopVoice();
            story->PlayVoice();
            SetText(argument(i, word));
            used = 2;
        } else if (word == "SWIPE") {
            if (const std::int32_t dir = swipeDirection(argument(i, word)); dir != 0)
                story->IndicateSwipeDirection(dir);
            used = 2;
        } else if (word == "OUT") {
            story->EndScene();
        } else if (word == "SHOWTEXT") {
            SetActiveTextBox(true);
            StoryInputLockerState::storyTextLock = false;
            startSequence("nextLineDelayer", nextLineDelayer());
        } else if (word == "HIDETEXT") {
            story->StopVoice();
            SetActiveTextBox(false);
            // Set before the next statement runs, since a SHOWTEXT there must be able to free taps
            // again.
            StoryInputLockerState::storyTextLock = true;
            ReadAndDoScriptLine();
        } else if (word == "FADEBGM") {
            BGM->FadeMusic();
            ReadAndDoScriptLine();
        } else if (word == "PLAYBGM") {
            BGM->PlayNextBgm();
            ReadAndDoScriptLine();
        } else if (word == "DELAYER") {
            float seconds = 0;
            // A delay without end would leave the story waiting for ever.
            if (!parseNumber(argument(i, word), seconds) || !std::isfinite(seconds))
                throw std::runtime_error("story statement " + std::to_string(number) + ": DELAYER '" +
                                         argument(i, word) + "' is not a number of seconds");
            startSequence("Delayer", Delayer(seconds));
            used = 2;
        }
        // Set after each token, since a chained step clears it on entry; the loop in
        // ReadAndDoScriptLine returns on it instead of reading the next statement.
        _STOP = true;
        i += used;
    }
}

// Turns a backslash followed by n into one line break: the seven script characters Hi\nyou become
// six. A backslash at the end or before another letter stays as it is.
void VNManager::SetText(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            shown += '\n';
            ++i;
        } else {
            shown += text[i];
        }
    }
    _TextBoxText->NewLineText(shown, 0);
}

void VNManager::SetActiveTextBox(bool set) {
    GameObject& box = _TextBoxTransform.get();
    // The box may be hidden when it is shown again, so hidden labels count.
    auto* label = box.getComponentInChildren<RichTextLabel>(true);
    if (label == nullptr) throw MissingComponent("'" + box.path() + "' has no RichTextLabel");
    // Emptied on hiding and on showing, so the box does not come back with its previous text.
    label->setText("");
    box.setActive(set);
}

Sequence VNManager::nextLineDelayer() {
    constexpr float kShowTextSeconds = 0.1f;
    co_await waitSeconds(kShowTextSeconds);
    ReadAndDoScriptLine();
}

Sequence VNManager::Delayer(float time) {
    // Keeps a tap from moving the script on during the wait. The lock is not lifted here
    // afterwards; a later SHOWTEXT, for one, does that.
    StoryInputLockerState::storyTextLock = true;
    co_await waitSeconds(time);
    _STOP = false;
    ReadAndDoScriptLine();
}

// Gives the index of the first equal name, or -1. Empty entries match nothing, not even an empty
// name. ChangeEmotion uses the result as an index into _CharactersPrefabs, so both lists must keep
// the same order.
std::int32_t VNManager::GetIDCharacterWithName(const std::string& _name) const {
    for (std::size_t i = 0; i < _CharactersNames.size(); ++i)
        if (!_CharactersNames[i].empty() && _CharactersNames[i] == _name) return static_cast<std::int32_t>(i);
    return -1;
}

// "Bird, 2" sets emotion 2, Happy, on the character named Bird. An unknown name returns before the
// number is looked at, so it raises no error even without one; text after a second comma is
// ignored.
void VNManager::ChangeEmotion(const std::string& _arguments) {
    const std::size_t comma = _arguments.find(',');
    // The temporary substring lives to the end of this statement, long enough for trimmed's view
    // of it to be copied.
    const std::int32_t id = GetIDCharacterWithName(std::string(trimmed(_arguments.substr(0, comma))));
    if (id < 0) return;
    if (comma == std::string::npos)
        throw std::invalid_argument("ChangeEmotion '" + _arguments + "' is not a name, a comma and a number");
    const std::string_view rest = std::string_view(_arguments).substr(comma + 1);
    std::int32_t emotion = 0;
    if (!parseNumber(rest.substr(0, rest.find(',')), emotion))
        throw std::invalid_argument("ChangeEmotion '" + _arguments + "' has no emotion number");
    character(id).requireComponent<VNCharacter>().SetEmotion(static_cast<EmotionEnum>(emotion));
}

void VNManager::SetTitleBox(const std::string& _text) { _TextBoxNameText->setText(_text); }

// Holds the range check for the methods that take a character ID, so they need none of their own.
GameObject& VNManager::character(std::int32_t ID) const {
    if (ID < 0 || static_cast<std::size_t>(ID) >= _CharactersPrefabs.size())
        throw IndexOutOfRange("VNManager has no character " + std::to_string(ID));
    return _CharactersPrefabs[static_cast<std::size_t>(ID)].get();
}

void VNManager::ShowHideCharacterOnScreen(std::int32_t ID, bool _isVisible) {
    character(ID).setActive(_isVisible);
}

void VNManager::ChangeCharacterSocketPosition(std::int32_t ID, std::int32_t SocketID) {
    if (SocketID < 0 || static_cast<std::size_t>(SocketID) >= _CharacterSpriteSocket.size())
        throw IndexOutOfRange("VNManager has no character socket " + std::to_string(SocketID));
    GameObject& c = character(ID);
    c.setParent(&_CharacterSpriteSocket[static_cast<std::size_t>(SocketID)].get());
    // The position is relative to the new parent, so it is set after setParent and puts the
    // character right on the socket.
    c.transform().setLocalPosition({0, 0, 0});
}

void VNManager::SetCharacterActiveTalking(std::int32_t ID, Color _c) {
    character(ID).requireComponent<Image>().color = _c;
}

void VNManager::DisableAllCharacterActiveTalking(Color _c) {
    // Empty entries are passed over, so the list may have gaps without shifting the IDs.
    for (std::size_t i = 0; i < _CharactersPrefabs.size(); ++i)
        if (_CharactersPrefabs[i]) SetCharacterActiveTalking(static_cast<std::int32_t>(i), _c);
}

// Only prepares the source; playback is left to AudioPlay, which is called afterwards to start the
// new clip.
void VNManager::SetSound(Ref<AudioSource> source, AudioClipPtr clip, bool isLoop) {
    AudioSource& s = source.get();
    s.clip = std::move(clip);
    s.loop = isLoop;
}

void VNManager::AudioPlay(Ref<AudioSource> source) { source->Play(); }

}  // namespace VNStory

CREASE_COMPONENT(VNStory::VNManager, "VNManager");

}  // namespace crease
