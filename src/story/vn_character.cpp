/*
 * Keeps a character's picture in step with its emotion: start finds the image on the child
 * "_Sprite", and SetEmotion puts the emotion's sprite into it. SetEmotion works through the
 * reference that start fills, so start has to come first.
 */
#include "story/vn_character.hpp"

#include "platform/objects/game_object.hpp"
#include "platform/objects/registry.hpp"
#include "platform/ui/image.hpp"

namespace crease {
namespace VNStory {

void VNCharacter::describe(TypeBuilder<VNCharacter>& t) {
    t.field("_Serious", &VNCharacter::_Serious)
        .field("_Sad", &VNCharacter::_Sad)
        .field("_Happy", &VNCharacter::_Happy)
        .field("_Crying", &VNCharacter::_Crying)
        .field("_Smile", &VNCharacter::_Smile)
        .field("_Funny", &VNCharacter::_Funny)
        .field("_Angry", &VNCharacter::_Angry);
}

void VNCharacter::start() {
    GameObject* picture = gameObject().findChild("_Sprite");
    if (picture == nullptr) throw MissingComponent("'" + gameObject().path() + "' has no child _Sprite");
    _CharacterSprite = &picture->requireComponent<Image>();
}

void VNCharacter::SetEmotion(EmotionEnum em) {
    Emotion = em;
    // Stays null when no sprite belongs to the emotion. VNManager::ChangeEmotion casts whatever
    // number it parsed, so 42 can arrive here, match no case and leave the picture alone.
    const SpritePtr* shown = nullptr;
    switch (em) {
        case EmotionEnum::Serious:
            shown = &_Serious;
            break;
        case EmotionEnum::Smile:
            shown = &_Smile;
            break;
        case EmotionEnum::Happy:
            shown = &_Happy;
            break;
        case EmotionEnum::Sad:
            shown = &_Sad;
            break;
        case EmotionEnum::Crying:
            shown = &_Crying;
            break;
        case EmotionEnum::Funny:
            shown = &_Funny;
            break;
        case EmotionEnum::Angry:
            shown = &_Angry;
            break;
        // Listed without a sprite, so the switch still names every emotion.
        case EmotionEnum::Annoyed:
            break;
    }
    if (shown != nullptr) _CharacterSprite->sprite = *shown;
}

}  // namespace VNStory

CREASE_COMPONENT(VNStory::VNCharacter, "VNCharacter");

}  // namespace crease
