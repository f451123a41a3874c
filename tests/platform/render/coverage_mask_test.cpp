#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/base/errors.hpp"
#include "platform/render/coverage_mask.hpp"

namespace crease::test {
namespace {

double total(const CoverageMask& mask) {
    const SDL_Rect& b = mask.box();
    double sum = 0;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) sum += mask.at(x, y);
    return sum;
}

std::vector<Vec2> rectangle(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

TEST(CoverageMask, CoversTheInsideWholeAndItsEdgePixelsByTheAreaInside) {
    CoverageMask mask;
    mask.begin({0, 0, 40, 40});
    // Edges off the pixel grid: a quarter of column 10 and half of row 30 are inside.
    const std::vector<Vec2> square = rectangle(10.75f, 10, 30, 30.5f);
    mask.fill(square, {}, 0, 1);
    EXPECT_FLOAT_EQ(mask.at(20, 20), 1);
    EXPECT_FLOAT_EQ(mask.at(5, 20), 0);
    EXPECT_NEAR(mask.at(10, 20), 0.25f, 1e-3);
    EXPECT_NEAR(mask.at(20, 30), 0.5f, 1e-3);
    EXPECT_NEAR(mask.at(10, 30), 0.125f, 1e-3);
    EXPECT_FLOAT_EQ(mask.at(30, 20), 0) << "the right edge on a pixel's left side leaves it clear";
    EXPECT_NEAR(total(mask), 19.25 * 20.5, 1e-2) << "coverage adds up to the area";

    // Either winding, and a slanted edge: a triangle's coverage adds up to its area too.
    for (const std::vector<Vec2>& triangle :
         {std::vector<Vec2>{{3.3f, 2.1f}, {36.2f, 9.7f}, {12.9f, 37.4f}},
          std::vector<Vec2>{{12.9f, 37.4f}, {36.2f, 9.7f}, {3.3f, 2.1f}}}) {
        mask.begin({0, 0, 40, 40});
        mask.fill(triangle, {}, 0, 1);
        const double area = std::fabs((36.2 - 3.3) * (37.4 - 2.1) - (12.9 - 3.3) * (9.7 - 2.1)) / 2;
        EXPECT_NEAR(total(mask), area, 1e-2);
        EXPECT_FLOAT_EQ(mask.at(17, 16), 1);
    }

    // Moved by the offset, laid at its opacity, and a second layer over the first as a blend.
    mask.begin({0, 0, 40, 40});
    mask.fill(square, {-5, 2}, 0, 0.5f);
    EXPECT_FLOAT_EQ(mask.at(7, 31), 0.5f);
    EXPECT_FLOAT_EQ(mask.at(27, 31), 0);
    mask.fill(square, {-5, 2}, 0, 0.5f);
    EXPECT_FLOAT_EQ(mask.at(7, 31), 0.75f);
}

// A soft edge is a straight ramp on the distance to the edge, full at half the feather inside,
// clear at half of it outside, whichever way the edge runs.
TEST(CoverageMask, ASoftEdgeRampsLinearlyAcrossTheFeatherCentredOnTheEdge) {
    constexpr float kFeather = 8;
    for (const float degrees : {0.0f, 17.0f, 30.0f, 45.0f, 72.0f, 90.0f, 135.0f, 200.0f}) {
        SCOPED_TRACE(degrees);
        const float a = degrees * kDegToRad;
        const Vec2 across{std::cos(a), std::sin(a)}, along{-across.y, across.x};
        // A large square about (50, 50) turned by the angle; its edge 30 out along `across`.
        const Vec2 centre{50, 50};
        std::vector<Vec2> square;
        for (const Vec2 corner : {Vec2{30, 30}, Vec2{30, -30}, Vec2{-30, -30}, Vec2{-30, 30}})
            square.push_back(centre + across * corner.x + along * corner.y);
        CoverageMask mask;
        mask.begin({0, 0, 100, 100});
        mask.fill(square, {}, kFeather, 1);
        int sampled = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const Vec2 p = Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - centre;
                // Near the middle of that edge, away from the corners.
                if (std::fabs(p.dot(along)) > 15 || std::fabs(p.dot(across) - 30) > 6) continue;
                const float out = p.dot(across) - 30;
                EXPECT_NEAR(mask.at(x, y), std::clamp(0.5f - out / kFeather, 0.0f, 1.0f), 0.02f)
                    << "at " << x << ", " << y << ", " << out << " outside";
                ++sampled;
            }
        EXPECT_GT(sampled, 200);
        EXPECT_FLOAT_EQ(mask.at(50, 50), 1);
    }
}

TEST(CoverageMask, NothingIsLaidOutsideTheBoxAndWhatCrossesItIsCutAtItsSides) {
    // A shape reaching far past the box on three sides, soft and hard: inside the box it is
    // as if the box were the whole picture.
    for (const float feather : {0.0f, 6.0f}) {
        SCOPED_TRACE(feather);
        CoverageMask mask;
        mask.begin({10, 10, 20, 20});
        mask.fill(rectangle(-200, -300, 25, 400), {}, feather, 1);
        EXPECT_FLOAT_EQ(mask.at(12, 12), 1);
        EXPECT_FLOAT_EQ(mask.at(20, 29), 1);
        EXPECT_NEAR(mask.at(25, 20), feather > 0 ? 0.5f - 0.5f / feather : 0, 1e-3);
        EXPECT_FLOAT_EQ(mask.at(29, 20), 0);
        EXPECT_FLOAT_EQ(mask.at(9, 20), 0) << "outside the box";
        EXPECT_FLOAT_EQ(mask.at(20, 30), 0) << "outside the box";
        // Corners far beyond anything a picture holds.
        CoverageMask vast;
        vast.begin({10, 10, 20, 20});
        vast.fill(std::vector<Vec2>{{-1e12f, -1e12f}, {1e12f, -1e12f}, {0, 1e12f}}, {}, feather, 1);
        EXPECT_NEAR(total(vast), 400, 1e-3);

        // The picture written is the box's, row by row, and leaves the rest of a row alone.
        constexpr int kPitchWords = 24;
        std::vector<std::uint32_t> rows(kPitchWords * 21, 0xDEADBEEFu);
        mask.writeArgb({10, 20, 30, 200}, rows.data(), kPitchWords * 4);
        EXPECT_EQ(rows[0], 0xC80A141Eu) << "full coverage: the colour at its own alpha";
        EXPECT_EQ(rows[19] >> 24, 0u) << "past the shape, clear";
        for (int y = 0; y < 21; ++y)
            for (int x = 20; x < kPitchWords; ++x)
                EXPECT_EQ(rows[static_cast<std::size_t>(y * kPitchWords + x)], 0xDEADBEEFu);
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(rows[static_cast<std::size_t>(20 * kPitchWords + x)], 0xDEADBEEFu);
    }
}

TEST(CoverageMask, AConcaveOutlineLeavesItsNotchClear) {
    // A U open at the top: arms 10 wide, the notch between them 10 wide and 20 deep.
    const std::vector<Vec2> u{{5, 5}, {15, 5}, {15, 25}, {25, 25}, {25, 5}, {35, 5}, {35, 35}, {5, 35}};
    for (const float feather : {0.0f, 4.0f}) {
        SCOPED_TRACE(feather);
        CoverageMask mask;
        mask.begin({0, 0, 40, 40});
        mask.fill(u, {}, feather, 1);
        EXPECT_FLOAT_EQ(mask.at(20, 10), 0) << "the notch";
        EXPECT_FLOAT_EQ(mask.at(9, 10), 1) << "the left arm";
        EXPECT_FLOAT_EQ(mask.at(30, 10), 1) << "the right arm";
        EXPECT_FLOAT_EQ(mask.at(20, 31), 1) << "the bottom";
        if (feather == 0) {
            EXPECT_NEAR(total(mask), 30 * 30 - 10 * 20, 1e-2);
        }
        // Beside the notch the ramp comes from its wall.
        if (feather > 0) {
            EXPECT_NEAR(mask.at(16, 10), 0.5f - 1.5f / feather, 0.02f);
        }
    }
}

TEST(CoverageMask, AnOutlineWithoutAreaLaysNothing) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
    };
    const Case cases[] = {
        {"no points", {}},
        {"two points", {{2, 2}, {30, 30}}},
        {"points on a line", {{2, 2}, {16, 16}, {30, 30}}},
        {"one point thrice", {{9, 9}, {9, 9}, {9, 9}}},
        {"a point not a number", {{2, 2}, {kNan, 16}, {30, 2}}},
    };
    for (const Case& c : cases)
        for (const float feather : {0.0f, 8.0f}) {
            SCOPED_TRACE(c.name);
            CoverageMask mask;
            mask.begin({0, 0, 32, 32});
            mask.fill(c.outline, {}, feather, 1);
            EXPECT_EQ(total(mask), 0);
        }
}

TEST(CoverageMask, TrianglesLayTheirUnionWithoutSeamsAndAnOpaquePieceCutsItsOwnPart) {
    // A slanted quad as two triangles in every order and turn: no seam along the diagonal they
    // share, and where they overlap no more than full.
    std::vector<SDL_Vertex> v(4);
    const Vec2 corners[4] = {{4.2f, 3.1f}, {27.7f, 6.4f}, {25.3f, 28.9f}, {6.6f, 24.2f}};
    for (int i = 0; i < 4; ++i) v[static_cast<std::size_t>(i)].position = {corners[i].x, corners[i].y};
    const auto wellInside = [&](int x, int y) {
        const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
        for (int i = 0; i < 4; ++i) {
            const Vec2 a = corners[i], b = corners[(i + 1) % 4], edge = (b - a).normalized();
            if ((p - a).x * edge.y - (p - a).y * edge.x > -1.5f) return false;
        }
        return true;
    };
    struct Case {
        const char* name;
        std::vector<int> indices;
    };
    const Case cases[] = {
        {"as a stroke lays them", {0, 1, 3, 3, 1, 2}},
        {"the same, turned the other way", {0, 3, 1, 1, 3, 2}},
        {"in another order", {0, 1, 3, 1, 2, 3}},
        {"one turned apart", {0, 1, 3, 3, 2, 1}},
        {"one laid twice", {0, 1, 3, 0, 3, 1, 3, 1, 2}},
    };
    const double area = 0.5 * std::fabs((25.3 - 4.2) * (24.2 - 6.4) - (28.9 - 3.1) * (6.6 - 27.7));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoverageMask mask;
        mask.begin({0, 0, 32, 32});
        mask.fillTriangles(v, c.indices, 1);
        int inside = 0, seams = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                ASSERT_LE(mask.at(x, y), 1.0f);
                if (!wellInside(x, y)) continue;
                ++inside;
                seams += mask.at(x, y) != 1.0f;
            }
        EXPECT_GT(inside, 250);
        EXPECT_EQ(seams, 0);
        // Laid twice, a triangle's edge pixels add up twice (up to full).
        if (c.indices.size() == 6) {
            EXPECT_NEAR(total(mask), area, 1e-2);
        } else {
            EXPECT_GT(total(mask), area);
            EXPECT_LT(total(mask), area + 20);
        }
    }
    CoverageMask mask;
    mask.begin({0, 0, 32, 32});
    EXPECT_THROW(mask.fillTriangles(v, std::vector<int>{0, 1, 4}, 1), IndexOutOfRange);
    EXPECT_THROW(mask.fillTriangles(v, std::vector<int>{0, -1, 2}, 1), IndexOutOfRange);
    EXPECT_EQ(total(mask), 0);
    mask.begin({0, 0, 24, 24});
    mask.fill(rectangle(2, 2, 12, 12), {}, 0, 1);
    EXPECT_NEAR(total(mask), 100, 1e-3) << "a shape after a refused one is laid as it stands";

    // A soft shadow moved out from under its piece, then the piece's own part cut away.
    const std::vector<Vec2> piece = rectangle(8, 8, 20, 20);
    mask.begin({0, 0, 32, 32});
    mask.fill(piece, {6, 6}, 4, 1);
    mask.cut(piece);
    EXPECT_EQ(mask.at(15, 15), 0) << "under the piece";
    EXPECT_EQ(mask.at(19, 19), 0) << "under the piece";
    EXPECT_FLOAT_EQ(mask.at(22, 22), 1) << "beyond it";
    EXPECT_NEAR(mask.at(20, 15), 0.5f + 1.5f / 4, 1e-3) << "beside it";
}

// One mask serves every drawer of a frame: whatever a shape leaves behind in a box of one size
// must not show in the next box, of another size, nor in the next shape.
TEST(CoverageMask, ABoxUsedAgainAtAnotherSizeStartsClear) {
    std::vector<SDL_Vertex> v(3);
    v[0].position = {3.5f, 2.2f};
    v[1].position = {47.1f, 9.8f};
    v[2].position = {20.4f, 28.3f};
    const std::vector<int> triangle{0, 1, 2};
    const auto lay = [&](CoverageMask& mask) {
        mask.fill(rectangle(6.3f, 4.7f, 17.2f, 19.9f), {0.4f, 1.1f}, 5.5f, 0.7f);
        mask.fill(rectangle(2, 2, 12, 12), {}, 0, 1);
    };
    CoverageMask used;
    // Soft shapes and a triangle reaching past the right and bottom sides, and a cut.
    used.begin({0, 0, 50, 30});
    used.fill(rectangle(30.2f, -4, 70, 26.5f), {}, 9, 1);
    used.fillTriangles(v, triangle, 0.8f);
    used.cut(rectangle(10, 10, 40, 20));
    used.fill(rectangle(4.5f, 3.5f, 44.5f, 27.5f), {}, 7, 0.5f);
    for (const SDL_Rect box : {SDL_Rect{2, 1, 23, 41}, SDL_Rect{0, 0, 71, 25}}) {
        SCOPED_TRACE(box.w);
        used.begin(box);
        lay(used);
        CoverageMask fresh;
        fresh.begin(box);
        lay(fresh);
        for (int y = box.y - 1; y <= box.y + box.h; ++y)
            for (int x = box.x - 1; x <= box.x + box.w; ++x)
                ASSERT_EQ(used.at(x, y), fresh.at(x, y)) << x << ", " << y;
        used.begin(box);
        used.fill(rectangle(2, 2, 12, 12), {}, 0, 1);
        EXPECT_NEAR(total(used), 100, 1e-3);
    }
}

// A blend reads only the box's own pixels: a part reaching out of it is refused, whatever lies
// beyond, and the pixels under it keep what they held.
TEST(CoverageMask, ABlendOfAPartReachingOutOfTheBoxThrows) {
    CoverageMask mask;
    mask.begin({10, 10, 20, 12});
    mask.fill(rectangle(8, 8, 40, 40), {}, 0, 1);
    std::vector<std::uint32_t> pixels(64 * 64, 0xFF102030u);
    for (const SDL_Rect part :
         {SDL_Rect{-1, 0, 4, 4}, SDL_Rect{0, -1, 4, 4}, SDL_Rect{17, 0, 4, 4}, SDL_Rect{0, 9, 4, 4}}) {
        SCOPED_TRACE(testing::Message() << part.x << ", " << part.y);
        EXPECT_THROW(mask.blendArgb({200, 100, 50, 255}, part, pixels.data(), 64 * 4), IndexOutOfRange);
    }
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t p) { return p == 0xFF102030u; }));
    mask.blendArgb({200, 100, 50, 255}, {0, 0, 20, 12}, pixels.data(), 64 * 4);
    EXPECT_EQ(pixels[0], 0xFFC86432u) << "the whole box is the box's own";
}

}  // namespace
}  // namespace crease::test
