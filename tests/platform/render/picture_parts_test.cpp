#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/render/picture_parts.hpp"

namespace crease::test {
namespace {

bool covers(const PictureParts& parts, int x, int y) {
    for (const SDL_Rect& r : parts.rects())
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    return false;
}

// The parts share no pixel and keep the join gap between them: a copy of each part blends
// every pixel once.
void expectApart(const PictureParts& parts) {
    const auto rects = parts.rects();
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t k = i + 1; k < rects.size(); ++k) {
            SDL_Rect grown{rects[i].x - PictureParts::kJoinGap, rects[i].y - PictureParts::kJoinGap,
                           rects[i].w + 2 * PictureParts::kJoinGap, rects[i].h + 2 * PictureParts::kJoinGap};
            EXPECT_FALSE(SDL_HasIntersection(&grown, &rects[k])) << i << " and " << k;
        }
}

struct PartsCase {
    const char* what;
    std::vector<SDL_Rect> added;
    std::vector<SDL_Rect> parts;  // in any order
};

TEST(PictureParts, JoinsWhatTouchesOrLiesNearAndKeepsTheRestApart) {
    const PartsCase cases[] = {
        {"far apart", {{0, 0, 10, 10}, {100, 0, 10, 10}}, {{0, 0, 10, 10}, {100, 0, 10, 10}}},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 10, 10}}, {{0, 0, 15, 15}}},
        {"within the gap", {{0, 0, 10, 10}, {11, 0, 10, 10}}, {{0, 0, 21, 10}}},
        {"just past the gap", {{0, 0, 10, 10}, {12, 0, 10, 10}}, {{0, 0, 10, 10}, {12, 0, 10, 10}}},
        {"a bridge joins two", {{0, 0, 10, 10}, {40, 0, 10, 10}, {8, 2, 34, 2}}, {{0, 0, 50, 10}}},
        {"a join that grows into a third", {{0, 0, 10, 10}, {30, 10, 10, 10}, {5, 5, 30, 3}},
         {{0, 0, 40, 20}}},
        {"empty rectangles add nothing", {{0, 0, 0, 10}, {5, 5, 10, -1}}, {}},
    };
    for (const PartsCase& c : cases) {
        SCOPED_TRACE(c.what);
        PictureParts parts;
        for (const SDL_Rect& r : c.added) parts.add(r);
        ASSERT_EQ(parts.rects().size(), c.parts.size());
        for (const SDL_Rect& want : c.parts) {
            bool found = false;
            for (const SDL_Rect& got : parts.rects()) found = found || SDL_RectEquals(&got, &want);
            EXPECT_TRUE(found) << want.x << "," << want.y << " " << want.w << "x" << want.h;
        }
    }
}

// Many scattered pieces, as a stage's decorations: past the capacity the nearest parts join,
// and every pixel drawn stays covered.
TEST(PictureParts, PastItsCapacityStillCoversEveryPixelOnceAndApart) {
    std::mt19937 random(19);
    std::uniform_int_distribution<int> at(0, 1200), size(1, 80);
    for (int round = 0; round < 20; ++round) {
        PictureParts parts;
        std::vector<SDL_Rect> added;
        for (int i = 0; i < 40; ++i) {
            added.push_back({at(random), at(random) / 2, size(random), size(random)});
            parts.add(added.back());
            ASSERT_LE(parts.rects().size(), static_cast<std::size_t>(PictureParts::kCapacity));
        }
        expectApart(parts);
        for (const SDL_Rect& r : added)
            for (int x : {r.x, r.x + r.w - 1})
                for (int y : {r.y, r.y + r.h - 1}) EXPECT_TRUE(covers(parts, x, y)) << round;
    }
}

TEST(PictureParts, ClippedToThePictureKeepsWhatLiesInside) {
    PictureParts parts;
    parts.add({-5, -5, 20, 20});
    parts.add({1270, 700, 30, 30});
    parts.add({2000, 0, 10, 10});
    parts.clipTo({0, 0, 1280, 720});
    ASSERT_EQ(parts.rects().size(), 2u);
    const SDL_Rect topLeft{0, 0, 15, 15}, bottomRight{1270, 700, 10, 20};
    bool a = false, b = false;
    for (const SDL_Rect& r : parts.rects()) {
        a = a || SDL_RectEquals(&r, &topLeft);
        b = b || SDL_RectEquals(&r, &bottomRight);
    }
    EXPECT_TRUE(a && b);
}

}  // namespace
}  // namespace crease::test
