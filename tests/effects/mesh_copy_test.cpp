/*
 * Checks a component that gives its object's mesh filter the mesh of another object and tints its
 * object's renderer. The mesh is followed step by step, including its replacement, removal and the
 * end of the original. The tint is written at the start and again only after the colour or the
 * intensity changes, so a colour set by other code survives in between.
 */
#include <gtest/gtest.h>

#include "effects/mesh_copy.hpp"
#include "mechanisms/mechanism_fixture.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace crease::test {
namespace {

using MeshCopyTest = MechanismTest;

// The shadow's filter names no mesh, so whatever it later holds came from the copy.
constexpr const char* kShapeAndShadow = R"([
  {"name": "Shape", "components": [{"type": "MeshFilter",
     "mesh": {"vertices": [[0, 0], [1, 0], [0, 1]], "triangles": [0, 1, 2]}}, {"type": "MeshRenderer"}]},
  {"name": "Shadow", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"},
     {"type": "MeshCopy", "OriginalMesh": "/Shape", "Color": "#ff8040", "Intensity": 0.5}]}])";

// The tolerance takes in the rounding of hex colours: 0x80 is 128 / 255, about 0.502, where the
// tests write a half.
void expectColor(Color got, Color want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-2f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-2f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-2f) << what;
    EXPECT_NEAR(got.a, want.a, 1e-2f) << what;
}

TEST_F(MeshCopyTest, TheCopyDrawsTheOriginalsMeshAndFollowsIt) {
    scene(kShapeAndShadow);
    steps(1);
    auto& shape = get<MeshFilter>("/Shape");
    auto& shadow = get<MeshFilter>("/Shadow");
    // Equal pointers: both filters share one mesh rather than holding equal ones.
    EXPECT_EQ(shadow.sharedMesh, shape.sharedMesh);
    shape.sharedMesh = std::make_shared<const Mesh>();
    steps(1);
    EXPECT_EQ(shadow.sharedMesh, shape.sharedMesh) << "a changed mesh is copied";
    shape.sharedMesh = nullptr;
    steps(1);
    EXPECT_EQ(shadow.sharedMesh, nullptr);
    // A mesh is put back first, so that the null expected after the destroy cannot be left over
    // from the check above.
    shape.sharedMesh = std::make_shared<const Mesh>();
    steps(1);
    find("/Shape").destroy();
    steps(2);
    EXPECT_EQ(shadow.sharedMesh, nullptr) << "nothing once the original is gone";
}

TEST_F(MeshCopyTest, TheTintAppliesOnTheFirstFrameThenOnlyWhenItChanges) {
    scene(kShapeAndShadow);
    steps(1);
    auto& renderer = get<MeshRenderer>("/Shadow");
    expectColor(renderer.getColor("_Color"), {0.5f, 0.25f, 0.125f, 0.5f}, "colour times intensity");
    renderer.setColor("_Color", {0, 1, 0, 1});
    steps(2);
    expectColor(renderer.getColor("_Color"), {0, 1, 0, 1}, "a tint set elsewhere stays");
    auto& copy = get<MeshCopy>("/Shadow");
    copy.Intensity = 2;
    steps(1);
    // Alpha is multiplied like the other channels and nothing is clamped at 1: (1, 0.5, 0.25, 1)
    // times 2.
    expectColor(renderer.getColor("_Color"), {2, 1, 0.5f, 2}, "a new intensity applies");
    copy.Color = {0, 0, 1, 1};
    steps(1);
    expectColor(renderer.getColor("_Color"), {0, 0, 2, 2}, "a new colour applies");
}

// Black and full intensity differ from the starting record only by the intensity.
TEST_F(MeshCopyTest, BlackAtIntensityOneStillAppliesOnTheFirstFrame) {
    // Neither an original nor an intensity is given: the mesh stays null, and the expected alpha
    // of 1 comes from the default intensity.
    scene(R"([{"name": "Shadow", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"},
               {"type": "MeshCopy", "Color": "#000000"}]}])");
    steps(1);
    expectColor(get<MeshRenderer>("/Shadow").getColor("_Color"), {0, 0, 0, 1}, "black");
    EXPECT_EQ(get<MeshFilter>("/Shadow").sharedMesh, nullptr);
}

}  // namespace
}  // namespace crease::test
