/*
 * Checks that a character's emotion selects the picture shown by its child image. The fixture
 * gives each of seven emotions a different file, so a mixed-up pair shows at once. A second scene
 * leaves the child out and expects an error in the log.
 */
#include <gtest/gtest.h>

#include "platform/ui/image.hpp"
#include "story/story_fixture.hpp"
#include "story/vn_character.hpp"

namespace crease::test {
namespace {

using VNStory::EmotionEnum;
using VNStory::VNCharacter;

class CharacterTest : public MechanismTest {
protected:
    void SetUp() override {
        MechanismTest::SetUp();
        scene(R"([{"name": "Ana", "components": [{"type": "VNCharacter",
            "_Serious": "art/slime.svg", "_Sad": "art/ring.svg", "_Happy": "art/lock.svg",
            "_Crying": "art/arrow.svg", "_Smile": "art/button.svg", "_Funny": "art/paper.svg",
            "_Angry": "art/page_card.svg"}],
            "children": [{"name": "_Sprite", "components": [{"type": "Image"}]}]}])");
        frames(1);
    }
};

TEST_F(CharacterTest, EachEmotionShowsItsPictureAndAnnoyedKeepsTheLast) {
    auto& c = get<VNCharacter>("/Ana");
    auto& picture = get<Image>("/Ana/_Sprite");
    EXPECT_EQ(c.Emotion, EmotionEnum::Serious);
    // Serious is the starting emotion, so it comes last: each entry then changes the picture, and
    // the loop ends on a known one for the checks below.
    const std::pair<EmotionEnum, SpritePtr> shown[] = {
        {EmotionEnum::Smile, c._Smile},    {EmotionEnum::Happy, c._Happy}, {EmotionEnum::Sad, c._Sad},
        {EmotionEnum::Crying, c._Crying},  {EmotionEnum::Funny, c._Funny}, {EmotionEnum::Angry, c._Angry},
        {EmotionEnum::Serious, c._Serious}};
    for (const auto& [emotion, sprite] : shown) {
        c.SetEmotion(emotion);
        EXPECT_EQ(picture.sprite, sprite) << static_cast<int>(emotion);
        EXPECT_EQ(c.Emotion, emotion);
    }
    c.SetEmotion(EmotionEnum::Annoyed);
    EXPECT_EQ(static_cast<int>(c.Emotion), 6);
    EXPECT_EQ(picture.sprite, c._Serious);
    // A number outside the named emotions is stored as it is and, like Annoyed, leaves the picture
    // alone.
    c.SetEmotion(static_cast<EmotionEnum>(9));
    EXPECT_EQ(static_cast<int>(c.Emotion), 9);
    EXPECT_EQ(picture.sprite, c._Serious);
}

TEST_F(CharacterTest, ACharacterWithoutItsPictureIsAnError) {
    scene(R"([{"name": "Bo", "components": [{"type": "VNCharacter"}]}])");
    frames(1);
    // The error reaches the log instead of leaving frames() as an exception. The assertion stops
    // the test before an empty list is indexed.
    ASSERT_FALSE(logLines.empty());
    EXPECT_NE(logLines[0].find("_Sprite"), std::string::npos) << logLines[0];
}

}  // namespace
}  // namespace crease::test
