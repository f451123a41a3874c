#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "support/runtime_fixture.hpp"

namespace crease::test {
namespace {

namespace fs = std::filesystem;

class StoryMediaTest : public RuntimeFixture {
protected:
    StoryMediaTest() : RuntimeFixture(CREASE_SOURCE_ASSETS) {}

    static std::vector<std::string> clipsUnder(const std::string& folder) {
        std::vector<std::string> found;
        const fs::path root = fs::path(CREASE_SOURCE_ASSETS);
        for (const auto& entry : fs::recursive_directory_iterator(root / folder))
            if (entry.path().extension() == ".ogg")
                found.push_back(fs::relative(entry.path(), root).generic_string());
        std::ranges::sort(found);
        return found;
    }
    static int peak(const AudioClip& clip) {
        int p = 0;
        for (const std::int16_t v : clip.samples()) p = std::max(p, std::abs(static_cast<int>(v)));
        return p;
    }
};

}  // namespace

// Every shipped story sound decodes through the game's loader, lasts as long as its use wants,
// is audible and never reaches full scale (a clipped render or a bad encode shows here).
TEST_F(StoryMediaTest, ShippedClipsDecodeAudibleAndUnclipped) {
    struct Kind {
        std::vector<std::string> files;
        double minSeconds, maxSeconds;
    };
    const std::vector<Kind> kinds = {
        {clipsUnder("audio/voices"), 0.15, 4.0},
        {{"audio/typing.ogg"}, 0.02, 0.08},  // restarts at each letter, even at the fastest text
        {{"audio/music/story_morning.ogg", "audio/music/story_trouble.ogg", "audio/music/story_hope.ogg",
          "audio/music/ending.ogg", "audio/music/menu.ogg"},
         40.0,
         90.0},
    };
    ASSERT_FALSE(kinds[0].files.empty());
    for (const Kind& kind : kinds) {
        for (const std::string& file : kind.files) {
            SCOPED_TRACE(file);
            const AudioClipPtr clip = AudioClip::load(file);
            EXPECT_GE(clip->length(), kind.minSeconds);
            EXPECT_LE(clip->length(), kind.maxSeconds);
            EXPECT_GT(peak(*clip), 32767 / 20);
            EXPECT_LT(peak(*clip), 32767);
        }
    }
}

// A music track ends where it begins: the step from its last sample back to its first is no
// larger than the track's own large steps, so the loop plays without a click.
TEST_F(StoryMediaTest, MusicLoopsWithoutASeam) {
    for (const std::string& file : clipsUnder("audio/music")) {
        SCOPED_TRACE(file);
        const std::vector<std::int16_t>& s = AudioClip::load(file)->samples();
        ASSERT_GT(s.size(), 2u);
        std::vector<int> steps(s.size() - 1);
        for (std::size_t i = 0; i + 1 < s.size(); ++i) steps[i] = std::abs(s[i + 1] - s[i]);
        const auto rare = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000);
        std::ranges::nth_element(steps, rare);
        EXPECT_LE(std::abs(s.front() - s.back()), *rare);
    }
}

}  // namespace crease::test
