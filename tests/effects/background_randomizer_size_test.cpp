/*
 * Loads small scenes with BackgroundRandomizerSize components, runs a step and reads back the
 * sorting order, rotation and scale they were given. Covered are the bounds of the layer draw, the
 * pieces that must stay as authored, and the order in which random numbers are used up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "effects/background_randomizer_size.hpp"
#include "mechanisms/mechanism_fixture.hpp"
#include "platform/base/random.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace crease::test {
namespace {

using BackgroundRandomizer = MechanismTest;

// Many copies of one doodle, so that the ends of the layer range are all but sure to come up.
std::string doodles(int count, const std::string& fields) {
    // Builds a JSON array of objects D0, D1 and so on, with the given fields pasted as raw JSON
    // into each randomizer. The starting order 5 lies outside every range tested below, so a copy
    // that was never drawn would show up as a wrong highest value.
    std::string json = "[";
    for (int i = 0; i < count; ++i) {
        // The comma goes before every element but the first, since JSON allows none after the
        // last.
        if (i > 0) json += ",";
        json += R"({"name": "D)" + std::to_string(i) +
                R"(", "components": [{"type": "SpriteRenderer", "sortingOrder": 5},
                   {"type": "BackgroundRandomizerSize", "layer": true, )" +
                fields + "}]}";
    }
    return json + "]";
}

TEST_F(BackgroundRandomizer, TheLayerIsDrawnUpToButNotIncludingMaxLayer) {
    struct Case {
        const char* fields;
        int lowest, highest;
    };
    // The upper bound is left out, so -200 to -190 ends at -191 and 3 to 4 can only give 3. Equal
    // bounds give that one value.
    for (const Case& c : {Case{R"("MinLayer": -200, "MaxLayer": -190)", -200, -191},
                          Case{R"("MinLayer": -195, "MaxLayer": -195)", -195, -195},
                          Case{R"("MinLayer": 3, "MaxLayer": 4)", 3, 3}}) {
        // With ten equally likely layers, the chance that 300 copies all miss a given end is 0.9
        // to the power 300, far below one in a billion.
        constexpr int kCopies = 300;
        scene(doodles(kCopies, c.fields).c_str());
        steps(1);
        int lo = 1000, hi = -1000;
        for (int i = 0; i < kCopies; ++i) {
            const int order = get<SpriteRenderer>(("/D" + std::to_string(i)).c_str()).sortingOrder;
            lo = std::min(lo, order);
            hi = std::max(hi, order);
        }
        EXPECT_EQ(lo, c.lowest) << c.fields;
        EXPECT_EQ(hi, c.highest) << c.fields;
    }
}

TEST_F(BackgroundRandomizer, APieceWithChildrenOrWithoutTheFlagKeepsItsLayer) {
    // Group has the flag but also a child, so it keeps 5; Off has no child but lacks the flag.
    scene(R"([{"name": "Group", "components": [{"type": "SpriteRenderer", "sortingOrder": 5},
                 {"type": "BackgroundRandomizerSize", "layer": true}],
               "children": [{"name": "Leaf", "components": [{"type": "SpriteRenderer", "sortingOrder": 7}]}]},
              {"name": "Off", "components": [{"type": "SpriteRenderer", "sortingOrder": 5},
                 {"type": "BackgroundRandomizerSize"}]}])");
    steps(1);
    EXPECT_EQ(get<SpriteRenderer>("/Group").sortingOrder, 5);
    EXPECT_EQ(get<SpriteRenderer>("/Group/Leaf").sortingOrder, 7);
    EXPECT_EQ(get<SpriteRenderer>("/Off").sortingOrder, 5);
}

// The draws come rotation, then size, then layer, so a seed dresses a stage one way.
TEST_F(BackgroundRandomizer, RotationThenSizeThenLayerFromOneSeed) {
    constexpr std::uint32_t kSeed = 77;
    // Makes the expected draws by hand in the component's order, then seeds again so that the
    // scene starts from the same point of the sequence. Any extra draw or swapped order would
    // change the values.
    Random::seed(kSeed);
    const float rot = Random::range(-30.0f, 30.0f);
    const float size = Random::range(0.5f, 2.0f);
    // The scene below sets no layer bounds, so these must match the component's defaults.
    const int layer = Random::range(-200, -190);
    Random::seed(kSeed);
    scene(R"([{"name": "D", "rotation": 90, "scale": [3, 3, 4],
               "components": [{"type": "SpriteRenderer"}, {"type": "BackgroundRandomizerSize",
                 "rot": true, "size": true, "layer": true, "MinRot": -30, "MaxRot": 30,
                 "MinSize": 0.5, "MaxSize": 2}]},
              {"name": "Still", "rotation": 90, "scale": [3, 3, 4],
               "components": [{"type": "BackgroundRandomizerSize", "MinSize": 0.5, "MaxSize": 2}]}])");
    steps(1);
    const Transform& d = find("/D").transform();
    EXPECT_FLOAT_EQ(d.localRotation(), rot);
    EXPECT_FLOAT_EQ(d.localScale().x, size);
    // One draw serves both x and y, which keeps the piece's proportions.
    EXPECT_FLOAT_EQ(d.localScale().y, size);
    EXPECT_FLOAT_EQ(d.localScale().z, 4) << "z is kept";
    EXPECT_EQ(get<SpriteRenderer>("/D").sortingOrder, layer);
    // Still has ranges but no flags, so its authored rotation and scale must survive.
    const Transform& still = find("/Still").transform();
    EXPECT_FLOAT_EQ(still.localRotation(), 90);
    EXPECT_FLOAT_EQ(still.localScale().x, 3);
}

}  // namespace
}  // namespace crease::test
