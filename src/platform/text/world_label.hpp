#pragma once

#include "platform/base/math_types.hpp"
#include "platform/render/renderable.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Label;

// Draws a label in the world, at its object's transform, like any sprite: numbers on stage
// pieces that move, turn and mirror with them. The label sits on the same object, outside
// any canvas; `pixelsPerUnit` label units make one world unit.
class WorldLabel : public Renderable {
public:
    Ref<Label> label;
    Vec2 size{1, 1};  // world units
    float pixelsPerUnit = 100;

    static void describe(TypeBuilder<WorldLabel>& t);
    void start() override;
    void draw(RenderDevice& device, const View& view) override;
};

}  // namespace crease
