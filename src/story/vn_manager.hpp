#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/base/math_types.hpp"
#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class AudioSource;
class GameObject;
class Label;
class StoryMusic;
class StoryPages;

namespace VNStory {

class DialogueLabel;
class VNTextReader;

// Runs the story script: a step runs statements until one waits for the player or a timer. A
// step is started by the pages (a tap, the end of a page turn) or by the interpreter's own
// timers, and runs to its end at once.
class VNManager : public Component {
public:
    static void describe(TypeBuilder<VNManager>& t);
    void start() override;

    void ReadAndDoScriptLine();
    void ContinueStory();

    // Staging of the characters, for the scene's animations and controls.
    std::int32_t GetIDCharacterWithName(const std::string& _name) const;
    // "name, emotion number".
    void ChangeEmotion(const std::string& _arguments);
    void SetTitleBox(const std::string& _text);
    void ShowHideCharacterOnScreen(std::int32_t ID, bool _isVisible);
    void ChangeCharacterSocketPosition(std::int32_t ID, std::int32_t SocketID);
    void SetCharacterActiveTalking(std::int32_t ID, Color _c);
    void DisableAllCharacterActiveTalking(Color _c);
    void SetSound(Ref<AudioSource> source, AudioClipPtr clip, bool isLoop);
    void AudioPlay(Ref<AudioSource> source);

    std::vector<Ref<VNTextReader>> _TextFile;
    std::int32_t _TextID = 0;
    Ref<StoryPages> story;
    Ref<StoryMusic> BGM;
    Ref<GameObject> _TextBoxTransform;
    Ref<DialogueLabel> _TextBoxText;
    bool _STOP = false;
    std::vector<Ref<GameObject>> _CharactersPrefabs = std::vector<Ref<GameObject>>(6);
    std::vector<std::string> _CharactersNames = std::vector<std::string>(6);
    std::vector<Ref<GameObject>> _CharacterSpriteSocket;
    Ref<Label> _TextBoxNameText;
    Color _ActiveTalkColor;
    Color _UnactiveTalkColor;

private:
    VNTextReader& reader() const;
    void TranslateLinesIntoCommands(std::string line);
    void SetText(std::string_view text);
    void SetActiveTextBox(bool set);
    GameObject& character(std::int32_t ID) const;
    Sequence nextLineDelayer();
    Sequence Delayer(float time);

    // Steps started inside a step by the chaining commands, so that a script of thousands of
    // chained statements ends in an error instead of exhausting the stack.
    int nestedSteps_ = 0;
};

}  // namespace VNStory
}  // namespace crease
