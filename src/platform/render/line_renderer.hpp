#pragma once

#include <vector>

#include "platform/base/math_types.hpp"
#include "platform/render/polyline_stroke.hpp"
#include "platform/render/renderable.hpp"
#include "platform/render/tinted.hpp"

namespace crease {

// A line of `width` world units through its points, in world space or in the object's space.
class LineRenderer : public Renderable, public Tinted {
public:
    static void describe(TypeBuilder<LineRenderer>& t);
    void draw(RenderDevice& device, const View& view) override;
    bool cacheable() const override { return true; }
    void addPictureKey(PictureKey& key) const override;

    Color tint() const override { return color; }
    void setTint(Color c) override { color = c; }

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Keeps the first points; new ones are at the origin.
    void setPositionCount(int count);
    // Throws IndexOutOfRange outside 0..positionCount()-1.
    Vec3 getPosition(int index) const;
    void setPosition(int index, Vec3 position);
    void setPositions(const std::vector<Vec3>& positions) { positions_ = positions; }

    float width = 0.1f;
    Color color{0.17f, 0.17f, 0.17f, 1};
    bool useWorldSpace = true;
    bool loop = false;

private:
    std::vector<Vec3> positions_;
    std::vector<Vec2> pixels_;
    PolylineStroke stroke_;
};

}  // namespace crease
