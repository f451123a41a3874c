/*
 * Draws a rich text label in which a colour tag paints one of two letters, then counts pixels to
 * show that each letter's alpha can be changed separately. Edits to the vertex colours reach the
 * picture after updateVertexColors() and another draw.
 */
#include <gtest/gtest.h>

#include "platform/presentation_fixture.hpp"

namespace crease::test {
namespace {

TEST_F(PresentationTest, RichTextCharactersHaveTheirOwnAlpha) {
    camera();
    Canvas& canvas = object("UI").addComponent<Canvas>();
    GameObject& o = uiChild(canvas, "Label", {400, 200});
    RichTextLabel& label = o.addComponent<RichTextLabel>();
    label.color = {0, 0, 0, 1};
    label.fontSize = 120;
    label.setText("H <color=#ff0000>H</color>");
    label.forceMeshUpdate();
    ASSERT_EQ(label.characterCount(), 3);
    EXPECT_FALSE(label.characterInfo(1).isVisible);
    EXPECT_THROW(label.characterInfo(3), IndexOutOfRange);

    // Counts pixels of one colour inside a character's box. The 400 by 200 label is centred at
    // (640, 360), so its left edge is 440 and its bottom row 460; character y grows upward, hence
    // the subtraction.
    auto inkIn = [&](int index, Color ink) {
        const auto& ch = label.layout().characters()[static_cast<std::size_t>(index)];
        int count = 0;
        for (int y = static_cast<int>(360 + 100 - ch.max.y); y < static_cast<int>(360 + 100 - ch.min.y); ++y)
            for (int x = static_cast<int>(640 - 200 + ch.min.x); x < static_cast<int>(640 - 200 + ch.max.x);
                 x += 2)
                if (near(pixel(x, y), ink)) ++count;
        return count;
    };
    frames(1);
    draw();
    EXPECT_GT(inkIn(0, {0, 0, 0, 1}), 20);
    EXPECT_GT(inkIn(2, kRed), 20);

    auto colors = label.vertexColors();
    for (int k = 0; k < 4; ++k)
        colors[static_cast<std::size_t>(label.characterInfo(2).vertexIndex + k)].a = 0;
    draw();
    EXPECT_GT(inkIn(2, kRed), 20);  // not handed over yet
    label.updateVertexColors();
    draw();
    EXPECT_EQ(inkIn(2, kRed), 0);
    EXPECT_GT(inkIn(0, {0, 0, 0, 1}), 20);
}

}  // namespace
}  // namespace crease::test
