#pragma once

#include <string>
#include <vector>

#include "mechanisms/mechanism_fixture.hpp"
#include "story/vn_manager.hpp"

namespace crease::test {

// A story scene of one reader and one manager whose pages, music and dialogue label write what
// the interpreter asks of them into `journal`: "stop voice", "voice", "text:...", "swipe:N",
// "end", "fade", "bgm". "/Box" is the dialogue box, with its label on "/Box/Text".
class StoryTest : public MechanismTest {
public:
    static inline std::vector<std::string> journal;

protected:
    void SetUp() override;
    // Builds the scene around the reader's files (null for none) and runs its first frame.
    void story(const Json& textFile, const Json& english, const Json& spanish);
    // The same script in every language, inline.
    void story(const std::string& script) {
        const Json file = {{"text", script}};
        story(file, file, file);
    }
    // One step, as a tap or the end of a page turn runs it; its journal lines follow a "step".
    void step();
    VNStory::VNManager& manager();
};

}  // namespace crease::test
