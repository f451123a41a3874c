/*
 * Plays short inline scripts through the story interpreter, with the page, arrow, sound and fade
 * components around it, and checks how taps, drags and buttons move a story on. A test builds its
 * scene with pagesScene, usually waits out the opening second with opened, then feeds input frame
 * by frame and reads the outcome from the journal, the active objects and the textures on the
 * pages. An accepted swipe starts the paper's Turn state, and while pages remain the end of that
 * turn runs the next step. The input locks and the selection flags are static state that a new
 * scene does not replace.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/animator.hpp"
#include "platform/ui/raw_image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "state/game_state.hpp"
#include "story/page_turn.hpp"
#include "story/scenery_animation.hpp"
#include "story/show_text_box.hpp"
#include "story/story_exit.hpp"
#include "story/story_fixture.hpp"
#include "story/story_progression.hpp"
#include "platform/text/label.hpp"

namespace crease::test {
namespace {

// Has to agree with the Turn clip's length, its event time and PageTurn's turnTime, all written as
// 0.5 in pagesScene. The tests convert it at 60 frames a second, so a turn is 30 frames.
constexpr float kTurnSeconds = 0.5f;

// A story scene with real pages around the interpreter: three illustrations, a paper whose turn
// lasts half a second and calls InputUnlock at its end, the arrow, the voice and the fade. The
// music and the dialogue label write into the journal.
class StoryPagesTest : public StoryTest {
protected:
    // Parses a fixed scene, then patches in the script and the pictures, which vary by test. The
    // patches find their components by position, so reordering the Story object's list means
    // changing the indices below. One frame has already run on return, and the frame counts in the
    // tests include it.
    void pagesScene(const std::string& script, int illustrations = 3) {
        Json objects = Json::parse(R"([
            {"name": "Story", "components": [
                {"type": "VNTextReader"},
                {"type": "VNManager", "_TextFile": ["/Story"], "story": "/Story", "BGM": "/Story",
                 "_TextBoxTransform": "/Box", "_TextBoxText": "/Box/Text"},
                {"type": "JournalMusic"},
                {"type": "StoryProgression", "paperAnim": "/UI/Pages", "FrontImage": "/UI/Pages/Front",
                 "BackImage": "/UI/Pages/Back", "NextImage": "/UI/Pages/Next", "DirectionArrow": "/UI/Arrow",
                 "Sound": "/Voice", "vn": "/Story", "fade": "/Fade/Black"},
                {"type": "StoryExit", "story": "/Story", "chapter": 3}]},
            {"name": "Voice", "components": [{"type": "AudioSource"}, {"type": "StorySound"}]},
            {"name": "Box", "children": [
                {"name": "Text", "components": [{"type": "RichTextLabel"}, {"type": "JournalDialogue"}]}]},
            {"name": "UI", "components": [{"type": "Canvas"}], "children": [
                {"name": "Pages", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                    {"type": "Animator", "controller": {
                        "parameters": [{"name": "Direction", "type": "int"}, {"name": "ConsumeInput", "type": "trigger"}],
                        "defaultState": "Idle",
                        "states": [{"name": "Idle", "clip": {"length": 0.1, "tracks": []}},
                                   {"name": "Turn", "clip": {"length": 0.5, "tracks": [],
                                                             "events": [{"time": 0.5, "function": "InputUnlock"}]}}],
                        "transitions": [{"from": "Idle", "to": "Turn", "conditions": [{"parameter": "ConsumeInput", "mode": "If"}]},
                                        {"from": "Turn", "to": "Idle", "hasExitTime": true, "exitTime": 1}]}},
                    {"type": "PageTurn", "front": "Front", "lift": "Lift", "back": "Back", "shadow": "Shadow",
                     "turnTime": 0.5},
                    {"type": "StoryInputLocker", "story": "/Story"}],
                 "children": [
                    {"name": "Next", "components": [{"type": "RectTransform"}, {"type": "RawImage"}]},
                    {"name": "Front", "components": [{"type": "RectTransform"}, {"type": "RawImage"}]},
                    {"name": "Shadow", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                    {"name": "Lift", "components": [{"type": "RectTransform"}, {"type": "RawImage"}]},
                    {"name": "Back", "components": [{"type": "RectTransform"}, {"type": "RawImage"}]}]},
                {"name": "Arrow", "active": false, "components": [{"type": "RectTransform"}, {"type": "Animator",
                    "controller": {"parameters": [{"name": "direction", "type": "int"}], "defaultState": "Still",
                                   "states": [{"name": "Still", "clip": {"length": 1, "tracks": []}}]}}]}]},
            {"name": "Fade", "components": [{"type": "Canvas"}], "children": [
                {"name": "Black", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                                 {"type": "BlackFade", "StageToLoad": 0}]}]}])");
        // Index 0 is the VNTextReader entry. This is a reference, so the assignment below changes
        // the scene itself.
        Json& reader = objects[0]["components"][0];
        const Json file = {{"text", script}};
        reader["_TextFile"] = reader["_TextFileENG"] = reader["_TextFileESP"] = file;
        Json pictures = Json::array();
        for (int i = 0; i < illustrations; ++i)
            pictures.push_back(kPictures[static_cast<std::size_t>(i % 3)]);
        // Index 3 is the StoryProgression entry. The pictures repeat after three, so a fourth
        // illustration would be the first picture again.
        objects[0]["components"][3]["Illustrations"] = pictures;
        scene(objects.dump().c_str());
        frames(1);
    }
    // Until the opening second has run the first step.
    void opened() { frames(61); }
    // Installs f as the input script for exactly one frame and removes it afterwards, so that a
    // press or release is not repeated in the frames a test runs next.
    void frame(std::function<void(Input&)> f) {
        input->script = [f = std::move(f)](Input& in, long) { f(in); };
        frames(1);
        input->script = nullptr;
    }
    // Takes two frames, the press in one and the release in the next, without moving in between,
    // so it never counts as a drag.
    void tap() {
        frame([](Input& in) {
            in.movePointer({640, 360});
            in.pressPointer();
        });
        frame([](Input& in) { in.releasePointer(); });
    }
    // Press and release fall in separate frames, as in tap, so a second call gives a new press
    // instead of a button still held.
    void button(const char* name) {
        frame([name](Input& in) { in.pressButton(name); });
        frame([name](Input& in) { in.releaseButton(name); });
    }
    // Presses at the centre, holds through the offsets (one a frame), lets go.
    void drag(const std::vector<Vec2>& offsets) {
        frame([](Input& in) {
            in.movePointer({640, 360});
            in.pressPointer();
        });
        // Each offset is measured from the centre and not from the previous one: {-10, 0} then
        // {-20, 0} ends 20 pixels to the left, not 30.
        for (Vec2 o : offsets) frame([o](Input& in) { in.movePointer({640 + o.x, 360 + o.y}); });
        frame([](Input& in) { in.releasePointer(); });
    }
    StoryProgression& pages() { return get<StoryProgression>("/Story"); }
    bool turning() { return get<Animator>("/UI/Pages").currentStateName() == "Turn"; }
    bool arrowShown() { return find("/UI/Arrow").activeSelf(); }
    // Gives the raw texture pointer, so comparing it with illustration(i) asks whether the page
    // holds that very texture object, not an equal picture.
    const Texture* shown(const char* image) { return get<RawImage>(image).texture.get(); }
    const Texture* illustration(int i) { return pages().Illustrations.at(static_cast<std::size_t>(i)).get(); }
    // Counts journal lines that match the whole text, so 0 means the line was not shown and 2
    // would mean that its step ran twice.
    int texts(const std::string& text) {
        return static_cast<int>(std::count(journal.begin(), journal.end(), "text:" + text));
    }

    static inline const std::vector<std::string> kPictures = {"art/story/ch1_1.svg", "art/story/ch1_2.svg",
                                                              "art/story/ch1_4.svg"};
};

// pagesScene has run one frame, so the two checks fall after 59 and 62 frames, on either side of
// the 60 that make the opening second.
TEST_F(StoryPagesTest, TheOpeningLocksBothAndRunsTheFirstStepAfterOneSecond) {
    pagesScene("T-Hi");
    EXPECT_TRUE(StoryInputLockerState::swipeLock);
    EXPECT_TRUE(StoryInputLockerState::storyTextLock);
    frames(58);
    EXPECT_EQ(texts("Hi"), 0);
    frames(3);
    EXPECT_EQ(texts("Hi"), 1);
    EXPECT_FALSE(StoryInputLockerState::storyTextLock);
    // The message is evaluated only when the expectation fails, which means that logLines has an
    // entry, so reading index 0 is valid here.
    EXPECT_TRUE(logLines.empty()) << logLines[0];
}

// One swipe attempt: the script asks for `letter`, the pointer follows `path`, and `turns` says
// whether the page should go. `name` becomes part of the test's name, so it must be unique and
// made of letters and digits.
struct DragCase {
    const char* name;
    const char* letter;
    std::vector<Vec2> path;  // pointer offsets from the press, in pixels, y up
    bool turns;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DragCase; it makes a failure show the case name instead of raw bytes.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class PageDrags : public StoryPagesTest, public ::testing::WithParamInterface<DragCase> {};

// The script holds a swipe and one text, so "After" in the journal proves that the turn ran to its
// end and stepped the story.
TEST_P(PageDrags, TurnOnlyPastTheDistanceInTheAskedDirection) {
    const DragCase& c = GetParam();
    pagesScene(std::string("SWIPE-") + c.letter + ";T-After");
    opened();
    ASSERT_TRUE(arrowShown());
    drag(c.path);
    // 30 frames for the turn and 2 to spare. Cases that must not turn wait just as long, so a late
    // turn would show as well.
    frames(static_cast<int>(kTurnSeconds * 60) + 2);
    EXPECT_EQ(texts("After"), c.turns ? 1 : 0);
    EXPECT_EQ(arrowShown(), !c.turns);
    EXPECT_TRUE(logLines.empty()) << logLines[0];
}

// The distance is 20 pixels and must be exceeded: 20 does nothing, 21 turns. The horizontal is
// judged first: at {-30, -30} the 30 sideways hides the 30 downwards, and once the pointer is back
// at {-20, -30} the sideways part no longer counts and the page turns down.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageDrags,
    ::testing::Values(DragCase{"ExactlyTheDistanceIsNotEnough", "L", {{-10, 0}, {-20, 0}}, false},
                      DragCase{"OnePixelMoreTurns", "L", {{-10, 0}, {-21, 0}}, true},
                      DragCase{"RightUpAndDownEachTheirWay", "R", {{21, 0}}, true},
                      DragCase{"UpIsAPointerGoingUp", "U", {{0, 21}}, true},
                      DragCase{"DownIsAPointerGoingDown", "D", {{0, -21}}, true},
                      DragCase{"SidewaysPastTheDistanceHidesTheVertical", "D", {{-30, -30}}, false},
                      DragCase{"BackWithinTheDistanceSidewaysTurnsDown", "D", {{-30, -30}, {-20, -30}}, true},
                      DragCase{"TheOtherWayNeverTurnsHoweverFar", "L", {{100, 0}, {400, 0}}, false}),
    [](const ::testing::TestParamInfo<DragCase>& p) { return std::string(p.param.name); });

// The second Left arrives while the paper is still turning and must not count. The 70 frames that
// follow are enough for a second turn to finish, so a queued press would show up in the journal or
// in imagecounter.
TEST_F(StoryPagesTest, DirectionButtonsTurnOnlyTheAskedWayAndOnlyOnce) {
    pagesScene("SWIPE-L;T-After;T-Later");
    opened();
    button("Right");
    EXPECT_FALSE(turning());
    button("Left");
    EXPECT_TRUE(turning());
    button("Left");
    frames(static_cast<int>(kTurnSeconds * 60) + 40);
    EXPECT_EQ(texts("After"), 1);
    EXPECT_EQ(texts("Later"), 0);
    EXPECT_EQ(pages().imagecounter, 2);
}

// The opening has run the SWIPE step, so the story now waits for a drag or a direction button; a
// tap must neither run T-Never nor clear the prompt.
TEST_F(StoryPagesTest, ATapWhileTheArrowIsShownDoesNothing) {
    pagesScene("SWIPE-L;T-Never");
    opened();
    tap();
    frames(30);
    EXPECT_EQ(texts("Never"), 0);
    EXPECT_TRUE(arrowShown());
}

// Page k on top with k + 1 behind it; once the last page is behind, a turn changes nothing and
// runs no step, and a tap half a second later goes on.
TEST_F(StoryPagesTest, TurnsBringTheNextPageUntilTheLastIsBehind) {
    // With three illustrations the first turn leaves page 1 in front and page 2, the last, behind.
    // The second turn then has no further page to bring up.
    pagesScene("SWIPE-L;T-A;SWIPE-L;T-B");
    EXPECT_EQ(shown("/UI/Pages/Front"), illustration(0));
    EXPECT_EQ(shown("/UI/Pages/Next"), illustration(1));
    opened();
    button("Left");
    frames(static_cast<int>(kTurnSeconds * 60) + 2);
    EXPECT_EQ(shown("/UI/Pages/Front"), illustration(1));
    EXPECT_EQ(shown("/UI/Pages/Back"), illustration(2));
    EXPECT_EQ(texts("A"), 1);
    tap();
    EXPECT_EQ(texts("A"), 1) << "taps count again only half a second after the turn";
    frames(30);
    // Enough frames have passed for this tap to count. It runs the second SWIPE step, which is why
    // the arrow must be showing before the next button press.
    tap();
    ASSERT_TRUE(arrowShown());
    button("Left");
    frames(static_cast<int>(kTurnSeconds * 60) + 2);
    EXPECT_EQ(shown("/UI/Pages/Front"), illustration(1));
    // The second turn has ended without running a step, so T-B is still pending and is left to the
    // tap below.
    EXPECT_EQ(texts("B"), 0);
    frames(30);
    tap();
    EXPECT_EQ(texts("B"), 1);
}

// The lock is set before the opening second is over because the SWIPE step runs at its end, and
// that step must find the lock in place to show no arrow. Once the lock is cleared, a plain tap
// runs T-Hi although no swipe was made.
TEST_F(StoryPagesTest, LockMouseHidesPromptsAndIgnoresTapsUntilCleared) {
    pagesScene("SWIPE-L;T-Hi");
    pages().lockMouse(true);
    opened();
    EXPECT_FALSE(arrowShown());
    EXPECT_TRUE(StoryInputLockerState::swipeLock);
    tap();
    EXPECT_EQ(texts("Hi"), 0);
    pages().lockMouse(false);
    tap();
    EXPECT_EQ(texts("Hi"), 1);
}

// The half of the page on the side dragged from turns over the middle crease onto the other
// half: rising it shows the top page's half, falling the back of the sheet, whose picture is
// the stationary half of the next page, so that it lands the right way round.
struct TurnCase {
    const char* name;
    // The value given to the animator's Direction parameter: 1 and -1 turn along x, 2 and -2 along
    // y, and a positive value lifts the right or upper half.
    int direction;
    bool vertical;
    bool liftsHigh;  // the turning half is the right or the upper one
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class PageTurnShape : public StoryPagesTest, public ::testing::WithParamInterface<TurnCase> {
protected:
    // The part of the turn's axis (0..1 of the page) that an image covers, and of its picture.
    std::pair<float, float> along(const char* image) {
        // A part's place is read from its anchors, as fractions of the page, so the checks do not
        // depend on the canvas size in pixels.
        const auto& r = get<RectTransform>(image);
        const TurnCase& c = GetParam();
        return c.vertical ? std::pair{r.anchorMin.y, r.anchorMax.y} : std::pair{r.anchorMin.x, r.anchorMax.x};
    }
    // uvRect holds x, y, width and height, so the end is start plus size: a start of 0.5 with a
    // size of 0.5 gives the pair {0.5, 1}.
    std::pair<float, float> picture(const char* image) {
        const auto& uv = get<RawImage>(image).uvRect;
        return GetParam().vertical ? std::pair{uv[1], uv[1] + uv[3]} : std::pair{uv[0], uv[0] + uv[2]};
    }
    // Hides the base class's shown, which returns a texture; in this fixture it tells whether the
    // object is active.
    bool shown(const char* image) { return find(image).activeSelf(); }
};

// Drives the animator directly instead of swiping, so the shape can be checked during the opening,
// while swipes are still locked.
TEST_P(PageTurnShape, TheTurningHalfRisesFromItsSideAndLandsOnTheOther) {
    const TurnCase& c = GetParam();
    pagesScene("T-Hi");
    Animator& paper = get<Animator>("/UI/Pages");
    // Both parameters are set before the next frame, so the direction is already in place when the
    // trigger starts the turn.
    paper.SetInteger("Direction", c.direction);
    paper.SetTrigger("ConsumeInput");
    const std::pair<float, float> stays = c.liftsHigh ? std::pair{0.0f, 0.5f} : std::pair{0.5f, 1.0f};
    const std::pair<float, float> turns = c.liftsHigh ? std::pair{0.5f, 1.0f} : std::pair{0.0f, 0.5f};
    // A quarter of the way the eased turn stands at 28 degrees: the half reaches 0.44 from the crease.
    const float reach = 0.5f * std::cos(3.14159265f * 0.15625f);
    // 30 / 4 is cut to 7, so 8 frames run. Progress is then 7/30 = 0.233 or 8/30 = 0.267,
    // depending on whether the frame that starts the turn counts, and both lie within 0.03 of a
    // quarter.
    frames(1 + static_cast<int>(kTurnSeconds * 60 / 4));
    ASSERT_NEAR(get<PageTurn>("/UI/Pages").progress(), 0.25f, 0.03f);
    EXPECT_NEAR(along("/UI/Pages/Front").first, stays.first, 1e-4f);
    EXPECT_NEAR(along("/UI/Pages/Front").second, stays.second, 1e-4f);
    ASSERT_TRUE(shown("/UI/Pages/Lift"));
    EXPECT_FALSE(shown("/UI/Pages/Back"));
    // The 0.15625 in reach is 3 * 0.25² - 2 * 0.25³, the eased share of the 180 degrees; its
    // cosine, 0.88, times the half page gives 0.44.
    EXPECT_NEAR(along("/UI/Pages/Lift").second - along("/UI/Pages/Lift").first, reach, 0.03f);
    // The edge at the crease stays fixed at 0.5 and the outer edge moves. The picture checks below
    // expect the full half at every width, so the image is squeezed and not cropped.
    EXPECT_NEAR(c.liftsHigh ? along("/UI/Pages/Lift").first : along("/UI/Pages/Lift").second, 0.5f, 1e-4f);
    EXPECT_NEAR(picture("/UI/Pages/Lift").first, turns.first, 1e-4f);
    EXPECT_NEAR(picture("/UI/Pages/Lift").second, turns.second, 1e-4f);
    EXPECT_TRUE(shown("/UI/Pages/Shadow"));

    // 15 more frames, half a turn, bring the progress to three quarters, past the upright point
    // where Lift gives way to Back.
    frames(static_cast<int>(kTurnSeconds * 60 / 2));
    ASSERT_NEAR(get<PageTurn>("/UI/Pages").progress(), 0.75f, 0.03f);
    EXPECT_FALSE(shown("/UI/Pages/Lift"));
    ASSERT_TRUE(shown("/UI/Pages/Back"));
    // The easing is symmetric: at 0.75 it gives 0.84375, whose cosine has the same size as at
    // 0.25, so the same reach applies on the other side of the crease.
    EXPECT_NEAR(along("/UI/Pages/Back").second - along("/UI/Pages/Back").first, reach, 0.03f);
    EXPECT_NEAR(c.liftsHigh ? along("/UI/Pages/Back").second : along("/UI/Pages/Back").first, 0.5f, 1e-4f);
    EXPECT_NEAR(picture("/UI/Pages/Back").first, stays.first, 1e-4f);
    EXPECT_NEAR(picture("/UI/Pages/Back").second, stays.second, 1e-4f);

    // 7 + 2 frames make 32 in all, past the 30 of the turn. The front page is then compared
    // exactly, without a tolerance, so it has to be put back to 0 and 1 themselves.
    frames(static_cast<int>(kTurnSeconds * 60 / 4) + 2);
    EXPECT_FALSE(shown("/UI/Pages/Back"));
    EXPECT_FALSE(shown("/UI/Pages/Shadow"));
    EXPECT_EQ(along("/UI/Pages/Front"), (std::pair{0.0f, 1.0f}));
    EXPECT_TRUE(logLines.empty()) << logLines[0];
}

INSTANTIATE_TEST_SUITE_P(Cases, PageTurnShape,
                         ::testing::Values(TurnCase{"Left", 1, false, true},
                                           TurnCase{"Right", -1, false, false},
                                           TurnCase{"Down", 2, true, true}, TurnCase{"Up", -2, true, false}),
                         [](const ::testing::TestParamInfo<TurnCase>& p) {
                             return std::string(p.param.name);
                         });

// Here "." names the component's own object, so one label carries all the parts under test.
TEST_F(StoryPagesTest, SceneControlsForLabelsAndScenery) {
    scene(R"([{"name": "Label", "components": [{"type": "Text", "color": "#ff0000"},
                                                {"type": "ShowTextBox", "text": "."},
                                                {"type": "Animator", "controller": {
                                                    "parameters": [{"name": "Scenary", "type": "int"}],
                                                    "defaultState": "A", "states": [{"name": "A", "clip": {"length": 1, "tracks": []}}]}},
                                                {"type": "SceneryAnimation", "anim": "."}]}])");
    frames(1);
    auto& box = get<ShowTextBox>("/Label");
    box.SetActive(false);
    // Hiding the box makes its text fully transparent, and showing it again sets opaque black, not
    // the red that the label was built with.
    EXPECT_EQ(box.text->color, (Color{0, 0, 0, 0}));
    box.SetActive(true);
    EXPECT_EQ(box.text->color, (Color{0, 0, 0, 1}));
    get<SceneryAnimation>("/Label").SetScenario(4);
    EXPECT_EQ(get<Animator>("/Label").GetInteger("Scenary"), 4);
}

// Opened by the selection's story button the story goes back to the cards; otherwise to its
// chapter's stage list.
TEST_F(StoryPagesTest, TheExitOpensTheChapterUnlessTheSelectionOpenedTheStory) {
    // Set before the scene is built, because StoryExit reads the flag as the scene starts. It also
    // clears it, so the second pagesScene takes the other branch and gets 3, the chapter in the
    // scene's JSON.
    SelectionScreenState::storyFromSelection = true;
    pagesScene("T-Hi");
    EXPECT_EQ(SelectionScreenState::chapterToShow, 0);
    EXPECT_FALSE(SelectionScreenState::storyFromSelection);
    pagesScene("T-Hi");
    EXPECT_EQ(SelectionScreenState::chapterToShow, 3);
}

// After the opening T-Hi is on screen and a tap would normally run T-There; Skip leaves LOCK set,
// and the tap is ignored.
TEST_F(StoryPagesTest, SkipFadesOutOnceAndStopsTheTaps) {
    pagesScene("T-Hi;T-There");
    opened();
    get<StoryExit>("/Story").Skip();
    tap();
    EXPECT_EQ(texts("There"), 0);
    EXPECT_TRUE(pages().LOCK);
}

}  // namespace
}  // namespace crease::test
