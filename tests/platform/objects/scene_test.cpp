/*
 * Loads scenes by name or index through a build list and checks two outcomes: good content becomes
 * objects, components and references, and bad content becomes one logged error that says where the
 * mistake is. The first fixture reads files kept with the tests, while the second writes its own
 * into a temporary folder and removes them afterwards. loadSceneNow() acts at once and returns
 * whether it worked; loadScene() waits for the end of the frame, so frames(1) has to follow before
 * its result can be checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/time/clock.hpp"
#include "platform/objects/transform.hpp"
#include "support/runtime_fixture.hpp"

namespace crease::test {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class Scenes : public RuntimeFixture {
protected:
    // Order matters here: an entry's position is its scene index, and tests rely on MainMenu being
    // 0 and Second being 1. Later entries are loaded by name.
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
                          {"MissingComponent", "bad/missing_component.json"},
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
    // Scale comes first, then rotation, then translation: (1, 0) becomes (2, 0), then (0, 2), then
    // (1, 4). The tolerance allows for rounding in the rotation.
    EXPECT_NEAR(world.x, 1, 1e-5);
    EXPECT_NEAR(world.y, 4, 1e-5);

    auto& p = board->requireComponent<Probe>();
    // References run both ways, board to piece and piece to board, so loading can't finish either
    // object's references before the other exists.
    EXPECT_TRUE(p.target.refersTo(piece));
    EXPECT_TRUE(p.peer.refersTo(piece->getComponent<Probe>()));
    EXPECT_THAT(p.numbers, ElementsAre(1, 2, 3));
    EXPECT_TRUE(piece->requireComponent<Probe>().target.refersTo(board));
    // An inactive object's components are not created-and-run until it is shown.
    EXPECT_THAT(hookOrder("awake"), ElementsAre("board", "piece"));
    EXPECT_EQ(runtime->findWithTag("Sheet"), board);
}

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
        {"MissingComponent",
         {"missing_component.json", "A/Piece/Part", "(from bad/bare_piece.json)", "Probe"}},
        // A path damaged in the build list points at a file that is not there: name both.
        {"NoFile", {"absent.json", "build.json"}},
    };
    // A good scene has to be active first, so that a failed load has something to leave in place.
    ASSERT_TRUE(runtime->loadSceneNow(0));
    for (const Case& c : cases) {
        // Cleared for each case, so the count of one below belongs to this load alone.
        logLines.clear();
        runtime->loadScene(c.scene);
        frames(1);
        EXPECT_EQ(runtime->activeSceneName(), "MainMenu") << c.scene;
        // ASSERT rather than EXPECT, because the next line reads logLines[0] and must not run on
        // an empty list.
        ASSERT_EQ(logLines.size(), 1u) << c.scene;
        for (const char* m : c.mentions) EXPECT_THAT(logLines[0], HasSubstr(m)) << c.scene;
    }
}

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
    // The Ref is taken before the load, so that the old board's destruction can be observed
    // through it. A plain pointer would dangle.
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
    // The parent is told before its child. "music" is absent because its object was kept and so
    // was not destroyed.
    EXPECT_THAT(hookOrder("onDestroy"), ElementsAre("board", "piece"));
    // The new scene came in as the last frame ended, so its components start in this one.
    frames(1);
    EXPECT_THAT(hookOrder("start"), AllOf(::testing::Contains("second"), ::testing::Contains("music")));
}

TEST_F(Scenes, CopyRemapsReferencesInsideTheCopyOnly) {
    ASSERT_TRUE(runtime->loadSceneNow(0));
    GameObject& outside = object("Outside");
    GameObject& board = *runtime->activeScene().find("/Board");
    // Points the piece at an object outside the board, so the source holds both kinds of
    // reference: the board's lead to its own piece, and the piece's leads out of the copied tree.
    board.find("Piece")->requireComponent<Probe>().target = outside;

    GameObject& copy = runtime->instantiate(board);
    GameObject* copyPiece = copy.find("Piece");
    ASSERT_NE(copyPiece, nullptr);
    auto& p = copy.requireComponent<Probe>();
    EXPECT_TRUE(p.target.refersTo(copyPiece));
    EXPECT_TRUE(p.peer.refersTo(copyPiece->getComponent<Probe>()));
    // The target lies outside what was copied, so the copy shares it with the source.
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
    frames(1);
    EXPECT_TRUE(b.ref().alive());
}

}  // namespace
}  // namespace crease::test

namespace crease::test {
namespace {

// The process id keeps test processes that run at the same time from writing or deleting each
// other's files.
std::filesystem::path hostileRoot() {
    return std::filesystem::temp_directory_path() / ("crease-hostile-" + std::to_string(getpid()));
}

// Content a damaged or hostile file might hold, written at run time (some of it is megabytes).
std::string writeHostileContent() {
    namespace fs = std::filesystem;
    const fs::path root = hostileRoot();
    // Removes what an earlier run with the same process id may have left. Content goes into
    // root/assets rather than root, so that there is a place beside the assets folder for a file
    // that must not be reached.
    fs::remove_all(root);
    fs::create_directories(root / "assets");
    // Puts inner, a run of JSON members without braces, into object B under A. That is why the
    // expected messages name "A/B". The stream is a temporary, so the file is complete when the
    // statement ends.
    auto scene = [&](const std::string& name, const std::string& inner) {
        std::ofstream(root / "assets" / (name + ".json"))
            << R"({"objects": [{"name": "A", "children": [{"name": "B", )" << inner << "}]}]}";
    };
    // Joins n copies with commas: repeat(3, "{}") gives "{},{},{}".
    auto repeat = [](std::size_t n, const std::string& s) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) out += (i ? "," : "") + s;
        return out;
    };
    // Opens n times, then closes n times: nest(2, "[", "]") gives "[[]]".
    auto nest = [](std::size_t n, const std::string& open, const std::string& close) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) out += open;
        for (std::size_t i = 0; i < n; ++i) out += close;
        return out;
    };
    scene("box_huge", R"("components": [{"type": "BoxCollider", "size": [1e20, 1]}])");
    scene("circle_huge", R"("components": [{"type": "CircleCollider", "radius": 5e4}])");
    scene("offset_huge", R"("components": [{"type": "CircleCollider", "offset": [0, -2e5]}])");
    scene("polygon_flat",
          R"("components": [{"type": "PolygonCollider", "paths": [[[0, 0], [1, 1], [2, 2]]]}])");
    scene("edge_point", R"("components": [{"type": "EdgeCollider", "points": [[1, 1], [1, 1]]}])");
    scene("body_fast", R"("components": [{"type": "Rigidbody2D", "velocity": [1e9, 0]}])");
    scene(
        "sound_huge",
        R"("components": [{"type": "AudioSource", "clip": {"synth": {"sampleRate": 2e9, "notes": [{"duration": 500}]}}}])");
    scene("sound_wrong",
          R"("components": [{"type": "AudioSource", "clip": {"synth": {"notes": [{"freq": "high"}]}}}])");
    scene("position_far", R"("position": [1e5, 0])");
    scene("scale_infinite", R"("scale": 1e39)");
    scene("sprite_absolute", R"("components": [{"type": "SpriteRenderer", "sprite": "/etc/passwd"}])");
    scene("sprite_escape", R"("components": [{"type": "SpriteRenderer", "sprite": "art/../../x.svg"}])");
    scene("template_empty", R"("template": "")");
    scene("template_escape", R"("template": "../../../../etc/passwd")");
    scene("template_link", R"("template": "outside.json")");
    // A million nested arrays against a limit of 64 levels. A reader that recursed to the end
    // before checking the depth could exhaust the stack.
    scene("deep_array", R"("components": [{"type": "Probe", "numbers": )" + nest(1000000, "[", "]") + "}]");
    scene("deep_children", R"("children": [)" + nest(100000, R"({"children": [)", "]}") + "]");
    scene("many_children", R"("children": [)" + repeat(2000, "{}") + "]");
    scene("many_components", R"("components": [)" + repeat(200000, R"({"type": "Probe"})") + "]");
    std::ofstream(root / "assets" / "wide.json")
        << R"({"name": "Wide", "children": [)" << repeat(1000, "{}") << "]}";
    // Every list here is within the 1024 children allowed, but the total is not: 51 copies of Wide
    // with its 1000 children make 51 * 1001 = 51051 objects, above the limit of 50000.
    scene("many_objects", R"("children": [)" + repeat(51, R"({"template": "wide.json"})") + "]");
    std::ofstream(root / "outside.json") << R"({"name": "Outside"})";
    // The link's own path is inside assets and has no ".." in it, so checking the text of the path
    // is not enough. The link has to be followed to see that it leads out.
    fs::create_symlink(root / "outside.json", root / "assets" / "outside.json");
    return (root / "assets").string();
}

class HostileContent : public RuntimeFixture {
protected:
    // The files are written while the base constructor's arguments are evaluated, so they exist
    // before the runtime is set up.
    HostileContent() : RuntimeFixture(writeHostileContent(), entries()) {}
    // This body runs before the base destructor, so the runtime outlives its files and can't read
    // them while shutting down.
    ~HostileContent() override { std::filesystem::remove_all(hostileRoot()); }

    // Static because it is called before the base class is constructed. Index 0 reuses
    // box_huge.json under the name MainMenu, and the rest follow in kScenes order.
    static std::vector<BuildList::Entry> entries() {
        std::vector<BuildList::Entry> e{{"MainMenu", "box_huge.json"}};
        for (const char* n : kScenes) e.push_back({n, std::string(n) + ".json"});
        return e;
    }

    // Each name must match a file that writeHostileContent() writes, since the file name is built
    // from it.
    static constexpr const char* kScenes[] = {
        "box_huge",       "circle_huge",     "offset_huge",    "polygon_flat",    "edge_point",
        "body_fast",      "position_far",    "scale_infinite", "sprite_absolute", "sprite_escape",
        "template_empty", "template_escape", "template_link",  "deep_array",      "deep_children",
        "many_children",  "many_components", "many_objects",   "sound_huge",      "sound_wrong"};
};

TEST_F(HostileContent, EachEndsInAnErrorNamingFileObjectAndFieldWithoutOpeningOutside) {
    struct Case {
        const char* scene;
        std::vector<const char*> mentions;
    };
    // The two depth cases name no object, because the nesting limit applies to the JSON text.
    // many_objects names A/B/Wide, since the limit is passed while a template copy is being built.
    const Case cases[] = {
        {"box_huge", {"A/B", "BoxCollider", "size", "within 10000 world units"}},
        {"circle_huge", {"A/B", "CircleCollider", "radius", "within 10000"}},
        {"offset_huge", {"A/B", "CircleCollider", "offset", "within 10000"}},
        {"polygon_flat", {"A/B", "PolygonCollider", "paths[0]", "enclose an area"}},
        {"edge_point", {"A/B", "EdgeCollider", "one spot"}},
        {"body_fast", {"A/B", "Rigidbody2D", "velocity", "within 10000"}},
        {"position_far", {"A/B", "position", "beyond 10000 world units"}},
        {"scale_infinite", {"A/B", "scale", "out of range"}},
        {"sprite_absolute",
         {"A/B", "SpriteRenderer.sprite", "'/etc/passwd' must be relative to the assets folder"}},
        {"sprite_escape", {"A/B", "SpriteRenderer.sprite", "leaves the assets folder"}},
        {"template_empty", {"A/B", "template", "expected a file path, got an empty one"}},
        {"template_escape", {"A/B", "template", "leaves the assets folder"}},
        {"template_link", {"A/B", "template", "leads out of the assets folder"}},
        {"deep_array", {"nested deeper than 64 levels"}},
        {"deep_children", {"nested deeper than 64 levels"}},
        {"many_children", {"A/B", "children", "more than 1024 children"}},
        {"many_components", {"A/B", "components", "more than 64 components"}},
        {"many_objects", {"A/B/Wide", "more than 50000 objects"}},
        {"sound_huge", {"A/B", "AudioSource.clip", "sampleRate must be within"}},
        {"sound_wrong", {"A/B", "AudioSource.clip", "freq must be a number"}},
    };
    for (const Case& c : cases) {
        logLines.clear();
        // The index is dereferenced directly, so each scene in the table must also be in kScenes.
        EXPECT_FALSE(runtime->loadSceneNow(*runtime->buildList().indexOf(c.scene))) << c.scene;
        ASSERT_EQ(logLines.size(), 1u) << c.scene;
        EXPECT_THAT(logLines[0], HasSubstr(std::string(c.scene) + ".json")) << c.scene;
        for (const char* m : c.mentions) EXPECT_THAT(logLines[0], HasSubstr(m)) << c.scene;
        // The usual first line of /etc/passwd starts with "root:", so finding it in a message
        // would mean that an outside file had been read and quoted.
        EXPECT_THAT(logLines[0], Not(HasSubstr("root:"))) << c.scene;
    }
}

}  // namespace
}  // namespace crease::test
