/*
 * Sets up a story scene whose pages, music and dialogue components write each call into
 * StoryTest::journal instead of acting on it. A test loads its texts with story(), moves on with
 * step() and compares the journal, which shows what the manager called and in what order. The
 * journal is shared by all these components.
 */
#include "story/story_fixture.hpp"

#include "platform/objects/registry.hpp"
#include "story/dialogue_label.hpp"
#include "story/story_music.hpp"
#include "story/story_pages.hpp"

namespace crease::test {

namespace {

class JournalPages : public StoryPages {
public:
    static void describe(TypeBuilder<JournalPages>&) {}
    void StopVoice() override { StoryTest::journal.emplace_back("stop voice"); }
    void PlayVoice() override { StoryTest::journal.emplace_back("voice"); }
    void IndicateSwipeDirection(std::int32_t dir) override {
        StoryTest::journal.push_back("swipe:" + std::to_string(dir));
    }
    void EndScene() override { StoryTest::journal.emplace_back("end"); }
};
CREASE_COMPONENT(JournalPages, "JournalPages");

class JournalMusic : public StoryMusic {
public:
    static void describe(TypeBuilder<JournalMusic>&) {}
    void FadeMusic() override { StoryTest::journal.emplace_back("fade"); }
    void PlayNextBgm() override { StoryTest::journal.emplace_back("bgm"); }
};
CREASE_COMPONENT(JournalMusic, "JournalMusic");

class JournalDialogue : public VNStory::DialogueLabel {
public:
    static void describe(TypeBuilder<JournalDialogue>&) {}
    // Only the line is recorded; the second argument is left out, so a journal entry is "text:"
    // and the line.
    void NewLineText(const std::string& line, float) override {
        StoryTest::journal.push_back("text:" + line);
    }
};
CREASE_COMPONENT(JournalDialogue, "JournalDialogue");

}  // namespace

void StoryTest::SetUp() {
    MechanismTest::SetUp();
    // The journal outlives a single test, so entries of the one before must go.
    journal.clear();
}

void StoryTest::story(const Json& textFile, const Json& english, const Json& spanish) {
    Json objects = Json::parse(R"([
        {"name": "Story", "components": [
            {"type": "VNTextReader"},
            {"type": "VNManager", "_TextFile": ["/Story"], "story": "/Story", "BGM": "/Story",
             "_TextBoxTransform": "/Box", "_TextBoxText": "/Box/Text"},
            {"type": "JournalPages"}, {"type": "JournalMusic"}]},
        {"name": "Box", "children": [
            {"name": "Text", "components": [{"type": "RichTextLabel"}, {"type": "JournalDialogue"}]}]}])");
    // Finds VNTextReader by position, so it must stay the first component of the first object in
    // the text above.
    Json& reader = objects[0]["components"][0];
    reader["_TextFile"] = textFile;
    reader["_TextFileENG"] = english;
    reader["_TextFileESP"] = spanish;
    scene(objects.dump().c_str());
    frames(1);
}

void StoryTest::step() {
    // Written before the call, so whatever the story does in this step stands after its marker.
    journal.emplace_back("step");
    manager().ContinueStory();
}

VNStory::VNManager& StoryTest::manager() { return get<VNStory::VNManager>("/Story"); }

}  // namespace crease::test
