/*
 * Drives the story manager with short scripts and compares what it did with a journal of expected
 * entries. A tap is a call of step(), which notes "step" and then continues the story; voices,
 * texts, swipes and music add entries in the order they happen. Further tests cover timed
 * commands, failing statements and a complete script. The last group calls the staging operations
 * by name through the registry, on a scene of its own.
 */
#include <gtest/gtest.h>

#include "platform/audio/audio_source.hpp"
#include "platform/objects/registry.hpp"
#include "platform/text/label.hpp"
#include "platform/text/rich_text_label.hpp"
#include "platform/ui/image.hpp"
#include "story/story_fixture.hpp"
#include "story/vn_character.hpp"
#include "story/vn_text_reader.hpp"

namespace crease::test {
namespace {

using Journal = std::vector<std::string>;

struct ScriptCase {
    const char* name;
    std::string script;
    // The number of taps, which may exceed the statements to show that nothing follows the end.
    int steps;
    Journal expected;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ScriptLanguage : public StoryTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptLanguage, RunsTheStatementsAsWritten) {
    const ScriptCase& c = GetParam();
    story(c.script);
    for (int i = 0; i < c.steps; ++i) step();
    EXPECT_EQ(journal, c.expected);
    // The message is built only when the check fails, so the first log line is never read from an
    // empty list.
    EXPECT_TRUE(logLines.empty()) << logLines[0];
}

// What T does before it reads its argument; a T without text therefore still leaves these two
// entries.
const Journal kText = {"stop voice", "voice"};
Journal say(const std::string& text) { return {"stop voice", "voice", "text:" + text}; }
Journal operator+(Journal a, const Journal& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
const Journal kStep = {"step"};

// A statement is cut at hyphens and its commands run from left to right. HIDETEXT runs the next
// statement before the rest of its own: "HIDETEXT-T-Hi;T-Next" says Next, then Hi. A command word
// holding # also runs the next statement but drops the rest: in "T-A-x#y-T-B;T-C", T takes A, x#y
// leads on to C, and B is never said. Command words are trimmed while arguments keep their blanks,
// which is why "SWIPE - L" does nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptLanguage,
    ::testing::Values(
        ScriptCase{"OneStatementAStepThenNothing", "T-Hello;T-World", 3,
                   kStep + say("Hello") + kStep + say("World") + kStep},
        ScriptCase{"BackslashNIsALineBreak", "T-One\\ntwo", 1, kStep + say("One\ntwo")},
        ScriptCase{"LineFeedsVanishCarriageReturnsStay", "T-One\ntwo;T-Three\r\nfour", 2,
                   kStep + say("Onetwo") + kStep + say("Three\rfour")},
        ScriptCase{"CommandTrimmedArgumentAsItStands", "T - Hello", 1, kStep + say(" Hello")},
        ScriptCase{"CommandTrimmedOfTabsAndReturns", "\r\n\t T\t-x", 1, kStep + say("x")},
        ScriptCase{"CommandsAreCaseSensitive", "t-lower;Out", 2, kStep + kStep},
        ScriptCase{"SwipeLetters", "SWIPE-L;SWIPE-R;SWIPE-D;SWIPE-U", 4,
                   Journal{"step", "swipe:1", "step", "swipe:-1", "step", "swipe:2", "step", "swipe:-2"}},
        ScriptCase{"SwipeLetterWithBlanksOrUnknownDoesNothing", "SWIPE - L;SWIPE-l;SWIPE-X", 3,
                   kStep + kStep + kStep},
        ScriptCase{"CommentThenTextOnTheSameTap", "Chapter one, opening page #;T-Hi", 1, kStep + say("Hi")},
        ScriptCase{"CommentInTheMiddleRunsTheNextStatement", "T-A-x#y-T-B;T-C;T-D", 2,
                   kStep + say("A") + say("C") + kStep + say("D")},
        ScriptCase{"NumberSignInATextIsText", "T-Hi #1", 1, kStep + say("Hi #1")},
        ScriptCase{"CommentAtTheEndFindsEndAsAToken", "T-A;#", 3, kStep + say("A") + kStep + kStep},
        ScriptCase{"HideTextRunsTheNextStatementFirst", "HIDETEXT-T-Hi;T-Next", 1,
                   kStep + Journal{"stop voice"} + say("Next") + say("Hi")},
        ScriptCase{"ChainsNestAcrossStatements", "HIDETEXT;FADEBGM;PLAYBGM;T-A;T-B", 2,
                   kStep + Journal{"stop voice", "fade", "bgm"} + say("A") + kStep + say("B")},
        ScriptCase{"EmptyStatementCostsATap", "T-A;;T-B", 3, kStep + say("A") + kStep + kStep + say("B")},
        ScriptCase{"EmptyTokenIsTheArgument", "T--Hello", 1, kStep + say("")},
        ScriptCase{"TwoTextsInOneStatement", "T-A-T-B", 1, kStep + say("A") + say("B")},
        ScriptCase{"EndInTheFileDoesNothing", "T-A;END; END ;T-B", 4,
                   kStep + say("A") + kStep + kStep + kStep + say("B")},
        ScriptCase{"OutThenATapRunsTheNextStatement", "OUT;T-After", 2,
                   kStep + Journal{"end"} + kStep + say("After")}),
    [](const ::testing::TestParamInfo<ScriptCase>& c) { return std::string(c.param.name); });

TEST_F(StoryTest, ShowTextShowsTheBoxAndRunsTheNextStepATenthLater) {
    // The empty statement is what HIDETEXT runs next. Without it the same tap would go on into
    // SHOWTEXT, and the hidden box could not be observed.
    story("HIDETEXT;;SHOWTEXT;T-A;T-B");
    auto& label = get<RichTextLabel>("/Box/Text");
    label.setText("old");
    step();
    EXPECT_TRUE(StoryInputLockerState::storyTextLock);
    EXPECT_FALSE(find("/Box").activeSelf());
    EXPECT_EQ(label.text(), "");
    // Filled again so that the clearing seen next is the work of SHOWTEXT and not left over from
    // HIDETEXT.
    label.setText("old");
    step();
    EXPECT_TRUE(find("/Box").activeSelf());
    EXPECT_EQ(label.text(), "");
    EXPECT_FALSE(StoryInputLockerState::storyTextLock);
    journal.clear();
    frames(5);  // 0.083 s
    EXPECT_TRUE(journal.empty());
    // Seven frames in all, 0.117 s, are past the delay of 0.1 s.
    frames(2);
    EXPECT_EQ(journal, say("A"));
}

TEST_F(StoryTest, ATapWithinTheShowTextDelayRunsItsOwnStepAndTheTimerOneMore) {
    story("SHOWTEXT;T-A;T-B;T-C");
    step();
    journal.clear();
    // At 0.033 s the timer is still waiting. The tap says A without cancelling it, and by frame
    // eight, 0.133 s, the timer has said B. It fires once, so C stays unsaid however long the test
    // waits.
    frames(2);
    step();
    EXPECT_EQ(journal, kStep + say("A"));
    frames(6);
    EXPECT_EQ(journal, kStep + say("A") + say("B"));
    frames(60);
    EXPECT_EQ(journal, kStep + say("A") + say("B"));
}

TEST_F(StoryTest, DelayerLocksTapsWaitsGameTimeAndKeepsTheLock) {
    story("DELAYER- 0.5 ;T-A");
    step();
    EXPECT_TRUE(StoryInputLockerState::storyTextLock);
    journal.clear();
    Clock::setTimeScale(0);
    frames(60);
    EXPECT_TRUE(journal.empty()) << "the delay is game time";
    Clock::setTimeScale(1);
    // 29 frames are 0.483 s and 31 are 0.517 s, on either side of the half second. The 60 frames
    // at time scale 0 count for nothing.
    frames(29);
    EXPECT_TRUE(journal.empty());
    frames(2);
    EXPECT_EQ(journal, say("A"));
    EXPECT_TRUE(StoryInputLockerState::storyTextLock);
}

TEST_F(StoryTest, TheRestOfADelayerStatementRunsAtOnce) {
    // DELAYER only starts a timer and lets its own statement finish, unlike HIDETEXT, which runs
    // the next statement first.
    story("DELAYER-1-T-Now;T-Later");
    step();
    EXPECT_EQ(journal, kStep + say("Now"));
    frames(62);
    EXPECT_EQ(journal, kStep + say("Now") + say("Later"));
}

struct FailureCase {
    const char* name;
    std::string script;
    Journal beforeTheError;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ScriptFailure : public StoryTest, public ::testing::WithParamInterface<FailureCase> {};

// The error ends the whole step, nested statements included; the next tap goes on after it.
TEST_P(ScriptFailure, EndsTheStepAndTheNextTapGoesOn) {
    const FailureCase& c = GetParam();
    story(c.script + ";T-Next");
    // The manager is called directly to catch the exception, so the entry that step() would make
    // is added by hand.
    journal.emplace_back("step");
    EXPECT_THROW(manager().ContinueStory(), std::exception);
    EXPECT_EQ(journal, kStep + c.beforeTheError);
    EXPECT_FALSE(StoryInputLockerState::storyTextLock) << "the command did nothing more";
    // Two seconds give a wrongly started timer time to fire. It would use up T-Next, and the tap
    // below would find nothing to say.
    frames(120);
    journal.clear();
    step();
    EXPECT_EQ(journal, kStep + say("Next"));
}

// A delay must be a finite number with nothing after it: "inf" and "1.5s" are both refused. In the
// chained case FADEBGM runs the bare T of the next statement, whose error also discards the
// waiting T-Hi.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFailure,
    ::testing::Values(FailureCase{"TWithoutText", "T", kText},
                      FailureCase{"SwipeWithoutLetter", "T-A-SWIPE", say("A")},
                      FailureCase{"DelayerWithoutSeconds", "DELAYER", {}},
                      FailureCase{"DelayerNotANumber", "DELAYER-soon", {}},
                      FailureCase{"DelayerWithTrailingText", "DELAYER-1.5s", {}},
                      FailureCase{"DelayerWithoutEnd", "DELAYER-inf", {}},
                      FailureCase{"ChainedStatementDropsTheRest", "FADEBGM-T-Hi;T", Journal{"fade"} + kText}),
    [](const ::testing::TestParamInfo<FailureCase>& c) { return std::string(c.param.name); });

// Each FADEBGM runs the next statement inside itself, so the calls nest. The manager gives up
// after 256 of them, far short of the 5000 written, with an exception that can be caught.
TEST_F(StoryTest, AScriptThatChainsWithoutEndEndsInAnErrorNotACrash) {
    std::string script;
    for (int i = 0; i < 5000; ++i) script += "FADEBGM;";
    story(script);
    EXPECT_THROW(manager().ContinueStory(), std::runtime_error);
    // Round brackets are needed here: they make 256 copies of one entry.
    EXPECT_EQ(journal, Journal(256, "fade"));
}

TEST_F(StoryTest, ErrorsOfATimerAreLoggedAndTheStoryGoesOn) {
    story("SHOWTEXT;T;T-Next");
    step();
    frames(10);
    // The timer's exception is logged and does not leave frames(). Statements are numbered from 1,
    // so the bare T is number 2.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("story statement 2: T has no argument"), std::string::npos) << logLines[0];
    journal.clear();
    step();
    EXPECT_EQ(journal, kStep + say("Next"));
}

// Follows whole chains from tap to tap. The comment leads into SHOWTEXT, whose timer says the
// first text; HIDETEXT leads into the swipe; PLAYBGM leads into the text after it. The last tap
// runs HIDETEXT, FADEBGM and DELAYER together, and the timer then reaches OUT.
TEST_F(StoryTest, TheExampleScriptRunsAsTold) {
    story(
        "Chapter one, opening page #;\nSHOWTEXT;\nT-The wind turned the pages of the old notebook.;\n"
        "T-Somewhere inside,\\na small green drop was waking up.;\nHIDETEXT;\nSWIPE-L;\nSHOWTEXT;\n"
        "PLAYBGM;\nT-A new page, a new path.;\nHIDETEXT;\nFADEBGM;\nDELAYER-1.5;\nOUT;\n");
    step();  // the opening timer's step
    EXPECT_TRUE(find("/Box").activeSelf());
    frames(7);
    EXPECT_EQ(journal, kStep + say("The wind turned the pages of the old notebook."));
    journal.clear();
    step();
    EXPECT_EQ(journal, kStep + say("Somewhere inside,\na small green drop was waking up."));
    journal.clear();
    step();
    // The extra brackets keep the macro from taking the comma inside the braces as the start of
    // another argument.
    EXPECT_EQ(journal, (kStep + Journal{"stop voice", "swipe:1"}));
    EXPECT_FALSE(find("/Box").activeSelf());
    journal.clear();
    step();  // the end of the page turn
    frames(7);
    EXPECT_EQ(journal, (kStep + Journal{"bgm"} + say("A new page, a new path.")));
    journal.clear();
    step();
    EXPECT_EQ(journal, (kStep + Journal{"stop voice", "fade"}));
    // 88 frames are 1.467 s, just short of the 1.5 s delay; four more make 1.533 s.
    frames(88);
    EXPECT_EQ(journal, (kStep + Journal{"stop voice", "fade"}));
    frames(4);
    EXPECT_EQ(journal, (kStep + Journal{"stop voice", "fade", "end"}));
    journal.clear();
    // The semicolon after OUT leaves one empty statement. The first tap uses it up and the second
    // meets the end of the script.
    step();
    step();
    EXPECT_EQ(journal, kStep + kStep);
}

// The position belongs to all readers together. Reading T-First through the first reader moves it
// to 1, so the manager, told by _TextID to use the second reader, starts at T-Third and never says
// T-Second.
TEST_F(StoryTest, ReadsTheReaderItIsToldToAtTheSharedPosition) {
    scene(R"([
        {"name": "Story", "components": [
            {"type": "VNTextReader", "_TextFileENG": {"text": "T-First"}},
            {"type": "VNManager", "_TextFile": ["/Story", "/Story/Second"], "_TextID": 1, "story": "/Story",
             "_TextBoxTransform": "/Box", "_TextBoxText": "/Box/Text"},
            {"type": "JournalPages"}],
         "children": [{"name": "Second", "components": [
            {"type": "VNTextReader", "_TextFileENG": {"text": "T-Second;T-Third"}}]}]},
        {"name": "Box", "children": [
            {"name": "Text", "components": [{"type": "RichTextLabel"}, {"type": "JournalDialogue"}]}]}])");
    frames(1);
    EXPECT_EQ(get<VNStory::VNTextReader>("/Story").GetNextLine(), "T-First");
    step();
    EXPECT_EQ(journal, kStep + say("Third"));
}

// Staging operations, called as a control or an animation event of the scene calls them.
class StagingTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        // Objects and names are paired by index. Entry 1 is empty in both lists, and the name Ana
        // returns at index 3, beyond the three objects.
        scene(R"([
            {"name": "Story", "components": [
                {"type": "VNTextReader", "_TextFileENG": {"text": ""}},
                {"type": "VNManager", "_TextFile": ["/Story"],
                 "_CharactersPrefabs": ["/Ana", null, "/Bo"], "_CharactersNames": ["Ana", "", "Bo", "Ana"],
                 "_CharacterSpriteSocket": ["/Left", "/Right"], "_TextBoxNameText": "/Name"}]},
            {"name": "Ana", "position": [3, 4], "components": [{"type": "Image"},
                {"type": "VNCharacter", "_Serious": "art/slime.svg", "_Smile": "art/ring.svg"}],
             "children": [{"name": "_Sprite", "components": [{"type": "Image"}]}]},
            {"name": "Bo", "components": [{"type": "Image"}]},
            {"name": "Left", "position": [-5, 0]}, {"name": "Right", "position": [5, 0]},
            {"name": "Name", "components": [{"type": "Text"}]},
            {"name": "Voice", "components": [{"type": "AudioSource"}]}])");
        frames(1);
    }
    // Takes one JSON value; an operation with several parameters gets them as a list, in order.
    void call(const char* operation, const Json& argument) {
        Registry::invoke(manager(), operation, argument);
    }
};

TEST_F(StagingTest, FindsCharactersByExactName) {
    // The first match wins, although the same name stands again at index 3.
    EXPECT_EQ(manager().GetIDCharacterWithName("Ana"), 0);
    EXPECT_EQ(manager().GetIDCharacterWithName("Bo"), 2);
    EXPECT_EQ(manager().GetIDCharacterWithName("ana"), -1);
    EXPECT_EQ(manager().GetIDCharacterWithName(""), -1) << "empty entries are no names";
}

TEST_F(StagingTest, ChangeEmotionTrimsTheNameAndReadsTheNumber) {
    call("ChangeEmotion", " Ana , 1");
    auto& character = get<VNStory::VNCharacter>("/Ana");
    EXPECT_EQ(character.Emotion, VNStory::EmotionEnum::Smile);
    EXPECT_EQ(get<Image>("/Ana/_Sprite").sprite, character._Smile);
    call("ChangeEmotion", "Nobody,0");
    // The name is looked up before the number is read, so an unknown name passes even without one,
    // while a known name with a missing or unreadable number throws.
    call("ChangeEmotion", "Nobody");
    EXPECT_EQ(character.Emotion, VNStory::EmotionEnum::Smile) << "an unknown name changes nothing";
    EXPECT_THROW(call("ChangeEmotion", "Ana"), std::invalid_argument);
    EXPECT_THROW(call("ChangeEmotion", "Ana,happy"), std::invalid_argument);
}

TEST_F(StagingTest, ShowsHidesAndPlacesCharacters) {
    call("SetTitleBox", "Ana");
    EXPECT_EQ(get<Label>("/Name").text(), "Ana");
    call("ShowHideCharacterOnScreen", Json::parse("[0, false]"));
    EXPECT_FALSE(find("/Ana").activeSelf());
    call("ChangeCharacterSocketPosition", Json::parse("[2, 1]"));
    // Finding Bo under Right shows that the character became the socket's child; its local
    // position of zero puts it at the socket's 5, 0.
    GameObject& bo = find("/Right/Bo");
    EXPECT_EQ(bo.transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(bo.transform().position(), (Vec3{5, 0, 0}));
    // Three different errors: a socket index past the end, an empty character entry, and a list
    // with too few arguments.
    EXPECT_THROW(call("ChangeCharacterSocketPosition", Json::parse("[0, 2]")), IndexOutOfRange);
    EXPECT_THROW(call("ShowHideCharacterOnScreen", Json::parse("[1, true]")), MissingReference);
    EXPECT_THROW(call("ShowHideCharacterOnScreen", Json::parse("[0]")), ContentError);
}

TEST_F(StagingTest, TintsTheSpeakerAndTheOthers) {
    // The order matters: the first call tints everyone, then the speaker gets its own colour over
    // it. The empty entry is passed over. Hex 80 is 128 of 255, about 0.502, hence the tolerance.
    call("DisableAllCharacterActiveTalking", "#808080");
    call("SetCharacterActiveTalking", Json::parse(R"([0, "#ff0000"])"));
    EXPECT_EQ(get<Image>("/Ana").color, (Color{1, 0, 0, 1}));
    EXPECT_NEAR(get<Image>("/Bo").color.r, 0.5f, 0.01f);
    EXPECT_THROW(call("SetCharacterActiveTalking", Json::parse(R"([6, "#ff0000"])")), IndexOutOfRange);
}

TEST_F(StagingTest, SetsAndPlaysASound) {
    // The third argument becomes the loop flag. Setting a sound does not start it; only AudioPlay
    // does.
    call("SetSound", Json::parse(R"(["/Voice", {"synth": {"notes": [{"duration": 0.5}]}}, true])"));
    auto& source = get<AudioSource>("/Voice");
    ASSERT_NE(source.clip, nullptr);
    EXPECT_TRUE(source.loop);
    EXPECT_FALSE(source.isPlaying());
    call("AudioPlay", "/Voice");
    EXPECT_TRUE(source.isPlaying());
    EXPECT_THROW(call("AudioPlay", "/Nowhere"), ContentError);
}

}  // namespace
}  // namespace crease::test
