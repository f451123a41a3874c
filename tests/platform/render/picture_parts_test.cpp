#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/render/picture_parts.hpp"

namespace crease::test {
namespace {

// The parts against the rectangles added, pixel by pixel on a grid that holds them all: every
// pixel added is covered exactly once, and no other is (a copy of each part blends each pixel
// once), unless `loose` allows parts past what was added.
void expectCover(const PictureParts& parts, const std::vector<SDL_Rect>& added, int width, int height,
                 bool loose = false) {
    std::vector<std::uint8_t> want(static_cast<std::size_t>(width * height)), got(want.size());
    auto mark = [&](std::vector<std::uint8_t>& grid, const SDL_Rect& r) {
        for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, height); ++y)
            for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, width); ++x)
                ++grid[static_cast<std::size_t>(y * width + x)];
    };
    for (const SDL_Rect& r : added) mark(want, r);
    for (const SDL_Rect& r : parts.rects()) mark(got, r);
    int missing = 0, twice = 0, extra = 0;
    for (std::size_t i = 0; i < want.size(); ++i) {
        missing += want[i] > 0 && got[i] == 0;
        twice += got[i] > 1;
        extra += want[i] == 0 && got[i] > 0;
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(twice, 0);
    if (!loose) {
        EXPECT_EQ(extra, 0);
    }
}

struct PartsCase {
    const char* what;
    std::vector<SDL_Rect> added;
};

TEST(PictureParts, CoverExactlyWhatWasAddedOnceAndNothingElse) {
    const PartsCase cases[] = {
        {"apart", {{0, 0, 10, 10}, {30, 0, 10, 10}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}},
        {"inside another", {{0, 0, 20, 20}, {5, 5, 4, 4}}},
        {"around another", {{5, 5, 4, 4}, {0, 0, 20, 20}}},
        {"a cross", {{0, 8, 40, 4}, {18, 0, 4, 40}}},
        {"a bridge over two", {{0, 0, 10, 10}, {30, 0, 10, 10}, {8, 2, 24, 6}}},
        {"the same twice", {{3, 3, 7, 7}, {3, 3, 7, 7}}},
        {"empty rectangles", {{0, 0, 0, 10}, {5, 5, 10, -1}}},
    };
    for (const PartsCase& c : cases) {
        SCOPED_TRACE(c.what);
        PictureParts parts;
        for (const SDL_Rect& r : c.added) parts.add(r);
        expectCover(parts, c.added, 48, 48);
    }
}

// Scattered pieces and their shadows, as on a stage: an exact cover while the parts fit, and
// past the capacity still every pixel once.
TEST(PictureParts, ManyScatteredPiecesStayCoveredOnce) {
    std::mt19937 random(19);
    for (int pieces : {10, 40, 400}) {
        std::uniform_int_distribution<int> at(-20, 620), size(1, 60);
        PictureParts parts;
        std::vector<SDL_Rect> added;
        for (int i = 0; i < pieces; ++i) {
            added.push_back({at(random), at(random) / 2, size(random), size(random)});
            parts.add(added.back());
        }
        ASSERT_LE(parts.rects().size(), static_cast<std::size_t>(PictureParts::kCapacity));
        expectCover(parts, added, 700, 400, pieces > 40);
    }
}

TEST(PictureParts, ClippedToThePictureKeepsWhatLiesInside) {
    PictureParts parts;
    for (const SDL_Rect& r :
         {SDL_Rect{-5, -5, 20, 20}, SDL_Rect{1270, 700, 30, 30}, SDL_Rect{2000, 0, 10, 10}})
        parts.add(r);
    parts.clipTo({0, 0, 1280, 720});
    ASSERT_EQ(parts.rects().size(), 2u);
    const SDL_Rect bounds = parts.bounds(), want{0, 0, 1280, 720};
    EXPECT_TRUE(SDL_RectEquals(&bounds, &want));
    expectCover(parts, {{0, 0, 15, 15}, {1270, 700, 10, 20}}, 1280, 720);
}

// Parts within the gap of one another, through any chain, come out as one group; parts far
// apart stay apart, so a scaled copy skips the clear paper between them.
TEST(PictureParts, GroupsJoinPartsThatLieNearOneAnother) {
    struct Case {
        const char* what;
        std::vector<SDL_Rect> added;
        std::vector<SDL_Rect> groups;
    };
    const std::vector<Case> cases{
        {"far apart", {{0, 0, 10, 10}, {300, 200, 20, 20}}, {{0, 0, 10, 10}, {300, 200, 20, 20}}},
        {"a gap of one pixel", {{0, 0, 10, 10}, {11, 0, 10, 10}}, {{0, 0, 21, 10}}},
        {"a gap of three pixels", {{0, 0, 10, 10}, {13, 0, 10, 10}}, {{0, 0, 10, 10}, {13, 0, 10, 10}}},
        // The third joins the first only once the first has grown to meet the second.
        {"a chain", {{100, 0, 10, 10}, {0, 0, 10, 10}, {11, 0, 88, 10}}, {{0, 0, 110, 10}}},
        {"nothing", {}, {}},
    };
    std::array<SDL_Rect, PictureParts::kCapacity> out{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureParts parts;
        for (const SDL_Rect& r : c.added) parts.add(r);
        const int n = parts.groups(out, 2);
        std::vector<SDL_Rect> got(out.begin(), out.begin() + n);
        auto before = [](const SDL_Rect& a, const SDL_Rect& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
        std::sort(got.begin(), got.end(), before);
        ASSERT_EQ(got.size(), c.groups.size());
        for (std::size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(SDL_RectEquals(&got[i], &c.groups[i])) << i;
    }
}

}  // namespace
}  // namespace crease::test
