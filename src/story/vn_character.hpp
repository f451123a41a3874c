#pragma once

#include <cstdint>

#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"
#include "platform/render/sprite.hpp"

namespace crease {

class Image;

namespace VNStory {

enum class EmotionEnum : std::int32_t {
    Serious = 0,
    Smile = 1,
    Happy = 2,
    Sad = 3,
    Crying = 4,
    Funny = 5,
    Annoyed = 6,
    Angry = 7,
};

// A story character: a picture on its child "_Sprite" that follows the character's emotion.
class VNCharacter : public Component {
public:
    static void describe(TypeBuilder<VNCharacter>& t);
    void start() override;

    // Annoyed, and a value outside the emotions, keep the picture; `Emotion` takes it anyway.
    void SetEmotion(EmotionEnum em);

    SpritePtr _Serious;
    SpritePtr _Sad;
    SpritePtr _Happy;
    SpritePtr _Crying;
    SpritePtr _Smile;
    SpritePtr _Funny;
    SpritePtr _Angry;
    Ref<Image> _CharacterSprite;
    EmotionEnum Emotion = EmotionEnum::Serious;
};

}  // namespace VNStory
}  // namespace crease
