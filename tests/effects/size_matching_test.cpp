/*
 * Checks two components that derive one size from another: a railing takes its parent sprite's
 * width, and a box collider takes its own sprite's size less a margin. Sizes are read after a
 * physics step, and the railing's again after its parent is resized.
 */
#include <gtest/gtest.h>

#include "mechanisms/mechanism_fixture.hpp"
#include "platform/base/log.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace crease::test {
namespace {

using SizeMatching = MechanismTest;

TEST_F(SizeMatching, ARailingTakesTheWidthOfItsBridgeAndKeepsItsHeight) {
    scene(R"([{"name": "Bridge", "components": [{"type": "SpriteRenderer", "size": [4, 1]}],
               "children": [{"name": "Railing", "position": [0, 0.8],
                 "components": [{"type": "SpriteRenderer", "size": [1, 0.5]}, {"type": "AdjustBaranda"}]}]}])");
    steps(1);
    auto& railing = get<SpriteRenderer>("/Bridge/Railing");
    EXPECT_FLOAT_EQ(railing.size.x, 4);
    EXPECT_FLOAT_EQ(railing.size.y, 0.5f);
    // Both sides change, so the railing's unchanged height shows that only the width is taken
    // over.
    get<SpriteRenderer>("/Bridge").size = {6, 2};
    steps(1);
    EXPECT_FLOAT_EQ(railing.size.x, 6) << "follows a resized bridge";
    EXPECT_FLOAT_EQ(railing.size.y, 0.5f);
}

TEST_F(SizeMatching, ARailingWithNothingUnderItIsAnError) {
    scene(R"([{"name": "Railing", "components": [{"type": "SpriteRenderer", "size": [1, 0.5]},
                 {"type": "AdjustBaranda"}]}])");
    // Without a parent there is no width to take: an error is logged and the railing keeps its
    // own.
    steps(3);
    EXPECT_GT(Log::errorCount(), 0);
    EXPECT_FLOAT_EQ(get<SpriteRenderer>("/Railing").size.x, 1);
}

TEST_F(SizeMatching, TheColliderIsTheSpriteLessTheShadow) {
    // 2 - 0.2 = 1.8 wide and 1.5 - 0.5 = 1 high. The collider's own 9 by 9 is there to be
    // overwritten.
    scene(R"([{"name": "Box", "components": [{"type": "SpriteRenderer", "size": [2, 1.5]},
                 {"type": "BoxCollider", "size": [9, 9]},
                 {"type": "AdjustBoxColliderForShadow", "extractinSize": [0.2, 0.5]}]}])");
    steps(1);
    EXPECT_FLOAT_EQ(get<BoxCollider>("/Box").size().x, 1.8f);
    EXPECT_FLOAT_EQ(get<BoxCollider>("/Box").size().y, 1.0f);
}

}  // namespace
}  // namespace crease::test
