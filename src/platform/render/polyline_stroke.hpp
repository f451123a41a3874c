#pragma once

#include <span>
#include <vector>

#include <SDL.h>

#include "platform/base/math_types.hpp"

namespace crease {

class RenderDevice;

// Triangles for thick lines and filled outlines, in picture pixels. Buffers keep their
// capacity between calls.
class PolylineStroke {
public:
    // A line of the given width through the points, with mitred joins (bevelled when sharp).
    void stroke(RenderDevice& device, std::span<const Vec2> points, float width, SDL_Color color,
                bool closed);
    // The inside of a simple polygon (convex or not), by ear clipping.
    void fill(RenderDevice& device, std::span<const Vec2> points, SDL_Color color);
    // The same triangles without drawing them, read through vertices() and indices().
    void buildStroke(std::span<const Vec2> points, float width, SDL_Color color, bool closed);
    void buildFill(std::span<const Vec2> points, SDL_Color color);
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    void submit(RenderDevice& device);
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<int> remaining_;
};

}  // namespace crease
