/*
 * Loads scenes from fixture files through the runtime and checks the objects, references and hooks
 * that result. Loads go two ways: at once by loadSceneNow, or asked for by loadScene and carried
 * out when the frame ends, which is why tests of the second kind run a frame before they look. A
 * load that fails leaves the active scene in place and logs why. The last tests copy objects, from
 * a live scene and from a template, and check what the copies share with their source.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/clock.hpp"
#include "platform/transform.hpp"
#include "support/runtime_fixture.hpp"

namespace crease::test {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class Scenes : public RuntimeFixture {
protected:
    // A scene's index is its place in this list, so MainMenu must stay at 0 and Second at 1 for
    // the tests that load or check by number.
    Scenes()
        : RuntimeFixture(CREASE_TEST_FIXTURES "/platform/fixtures",
                         {{"MainMenu", "first.json"},
                          {"Second", "second.json"},
                          {"Malformed", "bad/malformed.json"},
                          {"UnknownComponent", "bad/unknown_component.json"},
                          {"UnknownField", "bad/unknown_field.json"},
                          {"WrongType", "bad/wrong_type.json"},
                          {"MissingReference", "bad/missing_reference.json"},
                          {"InvalidValue", "bad/invalid_value.json"},
                          {"WrongObjectKey", "bad/wrong_object_key.json"},
                          {"NoFile", "bad/absent.json"}}) {}
};

TEST_F(Scenes, LoadsObjectsTransformsComponentsAndReferences) {
    ASSERT_TRUE(runtime->loadSceneNow(0));
    EXPECT_EQ(runtime->activeSceneName(), "MainMenu");
    EXPECT_EQ(runtime->activeSceneIndex(), 0);
    GameObject* board = runtime->activeScene().find("/Board");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->tag(), "Sheet");
    GameObject* piece = board->find("Piece");
    ASSERT_NE(piece, nullptr);
    // Board at (1, 2) turned 90 degrees and scaled 2: its child's local (1, 0) lands at (1, 4).
    Vec3 world = piece->transform().position();
    // The child's (1, 0) is scaled to (2, 0), turned to (0, 2), then moved by (1, 2) to (1, 4).
    // The turn goes through rounded arithmetic, so the result is compared with a tolerance.
    EXPECT_NEAR(world.x, 1, 1e-5);
    EXPECT_NEAR(world.y, 4, 1e-5);

    auto& p = board->requireComponent<Probe>();
    // The references run both ways between parent and child, so the parent's can be met in the
    // file before the object it names and must still be bound.
    EXPECT_TRUE(p.target.refersTo(piece));
    EXPECT_TRUE(p.peer.refersTo(piece->getComponent<Probe>()));
    EXPECT_THAT(p.numbers, ElementsAre(1, 2, 3));
    EXPECT_TRUE(piece->requireComponent<Probe>().target.refersTo(board));
    // An inactive object's components are not created-and-run until it is shown.
    EXPECT_THAT(hookOrder("awake"), ElementsAre("board", "piece"));
    EXPECT_EQ(runtime->findWithTag("Sheet"), board);
}

// Each bad scene is asked for while MainMenu is active. The one line logged must hold every text
// listed for the case: the file, and where the fault lies within an object, its path and the field
// or value at fault.
TEST_F(Scenes, EachContentErrorNamesFileObjectAndFieldAndKeepsTheScene) {
    struct Case {
        const char* scene;
        std::vector<const char*> mentions;
    };
    const Case cases[] = {
        {"Malformed", {"bad/malformed.json"}},
        {"UnknownComponent", {"unknown_component.json", "A/B", "NoSuchThing"}},
        {"UnknownField", {"unknown_field.json", "A/B", "colour", "unknown field"}},
        {"WrongType", {"wrong_type.json", "A/B", "value"}},
        {"MissingReference", {"missing_reference.json", "A/B", "target", "/Nowhere"}},
        {"InvalidValue", {"invalid_value.json", "A/B", "must not be negative"}},
        {"WrongObjectKey", {"wrong_object_key.json", "A/B", "positon"}},
        {"NoFile", {"absent.json"}},
    };
    ASSERT_TRUE(runtime->loadSceneNow(0));
    for (const Case& c : cases) {
        // Cleared for each case, so that the count of one below belongs to this load alone.
        logLines.clear();
        runtime->loadScene(c.scene);
        frames(1);
        EXPECT_EQ(runtime->activeSceneName(), "MainMenu") << c.scene;
        ASSERT_EQ(logLines.size(), 1u) << c.scene;
        for (const char* m : c.mentions) EXPECT_THAT(logLines[0], HasSubstr(m)) << c.scene;
    }
}

// Index 42 is past the end of the list and Nowhere is not in it; each request logs one error and
// MainMenu stays active.
TEST_F(Scenes, UnknownIndexOrNameIsLoggedAndIgnored) {
    ASSERT_TRUE(runtime->loadSceneNow(0));
    runtime->loadScene(42);
    runtime->loadScene("Nowhere");
    frames(1);
    EXPECT_EQ(runtime->activeSceneName(), "MainMenu");
    EXPECT_EQ(Log::errorCount(), 2);
}

TEST_F(Scenes, LoadAtEndOfFrameKeepsSurvivorsAndTimeScale) {
    ASSERT_TRUE(runtime->loadSceneNow(0));
    GameObject& music = object("Music");
    probe(music, "music");
    music.keepAcrossLoads();
    // A Ref can still be asked whether its object lives after the load has destroyed it, which a
    // plain pointer could not.
    Ref<GameObject> board = runtime->activeScene().find("/Board");
    Clock::setTimeScale(0.25f);

    runtime->loadScene("Second");
    EXPECT_EQ(runtime->activeSceneName(), "MainMenu");  // not before the frame ends
    frames(1);
    EXPECT_EQ(runtime->activeSceneName(), "Second");
    EXPECT_EQ(runtime->activeSceneIndex(), 1);
    EXPECT_FALSE(board.alive());
    EXPECT_TRUE(music.ref().alive());
    EXPECT_FLOAT_EQ(Clock::timeScale(), 0.25f);
    // The parent's hook runs before its child's, and the exact match also shows that the kept
    // music object got no onDestroy.
    EXPECT_THAT(hookOrder("onDestroy"), ElementsAre("board", "piece"));
    // Second became active only as the last frame ended, so one more frame is run before its start
    // hooks are looked for.
    frames(1);
    EXPECT_THAT(hookOrder("start"), AllOf(::testing::Contains("second"), ::testing::Contains("music")));
}

TEST_F(Scenes, CopyRemapsReferencesInsideTheCopyOnly) {
    ASSERT_TRUE(runtime->loadSceneNow(0));
    GameObject& outside = object("Outside");
    GameObject& board = *runtime->activeScene().find("/Board");
    // The piece pointed back at its board; now it points out of the tree to be copied, giving one
    // reference of each kind.
    board.find("Piece")->requireComponent<Probe>().target = outside;

    GameObject& copy = runtime->instantiate(board);
    GameObject* copyPiece = copy.find("Piece");
    ASSERT_NE(copyPiece, nullptr);
    auto& p = copy.requireComponent<Probe>();
    EXPECT_TRUE(p.target.refersTo(copyPiece));
    EXPECT_TRUE(p.peer.refersTo(copyPiece->getComponent<Probe>()));
    // A target outside the copied tree has no counterpart in the copy, so the copy points at the
    // same object as the source does.
    EXPECT_TRUE(copyPiece->requireComponent<Probe>().target.refersTo(&outside));
    EXPECT_THAT(p.numbers, ElementsAre(1, 2, 3));
    EXPECT_EQ(copy.tag(), "Sheet");
}

TEST_F(Scenes, TemplateCopiesAreIndependent) {
    Template t = runtime->content().loadTemplate("piece_template.json");
    ASSERT_TRUE(t);
    GameObject& a = runtime->instantiate(t);
    GameObject& b = runtime->instantiate(t);
    EXPECT_NE(&a, &b);
    a.destroy();
    // The frame lets the destruction run its course, so that anything the two copies shared would
    // be gone before b is checked.
    frames(1);
    EXPECT_TRUE(b.ref().alive());
}

}  // namespace
}  // namespace crease::test
