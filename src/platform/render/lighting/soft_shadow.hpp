#pragma once

#include <SDL.h>

#include <span>
#include <vector>

#include "platform/base/math_types.hpp"

namespace crease {

// The triangles of one soft shadow in picture pixels: the outline moved by `offset`, filled in
// `color` and fading to clear across a rim `feather` pixels wide centred on the moved outline.
// Outlines of either winding; star-shaped about their centroid (any convex one, and the small
// drift of a wobbling one). An `opaque` piece hides the middle of its shadow and the rim of its
// edges that face the light: those are left out, most of a shadow's pixels on a software
// renderer. Appends to the buffers, so that shadows of one frame batch together.
void appendSoftShadow(std::span<const Vec2> outline, Vec2 offset, float feather, SDL_Color color, bool opaque,
                      std::vector<SDL_Vertex>& vertices, std::vector<int>& indices);

}  // namespace crease
