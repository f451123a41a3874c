#include "platform/render/lighting/soft_shadow.hpp"

#include <cmath>

namespace crease {

namespace {

Vec2 normalised(Vec2 v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    return len > 1e-6f ? v / len : Vec2{};
}

}  // namespace

void appendSoftShadow(std::span<const Vec2> outline, Vec2 offset, float feather, SDL_Color color, bool opaque,
                      std::vector<SDL_Vertex>& vertices, std::vector<int>& indices) {
    const std::size_t n = outline.size();
    if (n < 3 || color.a == 0) return;
    double area = 0;
    Vec2 centre;
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = outline[i], b = outline[(i + 1) % n];
        area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        centre = centre + a;
    }
    if (std::fabs(area) < 1e-6) return;
    centre = centre / static_cast<float>(n) + offset;
    // Outward is to the right of the edges of a counter-clockwise outline (area > 0 in y-down
    // pixels is clockwise on screen, the same test either way).
    const float side = area > 0 ? 1.0f : -1.0f;
    const SDL_Color clear{color.r, color.g, color.b, 0};
    const int base = static_cast<int>(vertices.size());
    vertices.push_back({{centre.x, centre.y}, color, {0.5f, 0.5f}});
    const auto litEdge = [&](std::size_t i) {
        const Vec2 edge = outline[(i + 1) % n] - outline[i];
        return (edge.y * offset.x - edge.x * offset.y) * side < 0;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t before = (i + n - 1) % n;
        const Vec2 prev = outline[before], p = outline[i], next = outline[(i + 1) % n];
        Vec2 e0 = normalised(p - prev), e1 = normalised(next - p);
        // Where an opaque piece's shadow turns from the lit side to the far side, the rim ends
        // square along the far edge instead of pointing out along the corner.
        if (opaque && litEdge(before) != litEdge(i)) {
            if (litEdge(before))
                e0 = e1;
            else
                e1 = e0;
        }
        Vec2 normal = normalised(Vec2{e0.y + e1.y, -(e0.x + e1.x)} * side);
        // At a sharp corner the averaged normal is shorter than the rim: lengthen it, up to a bound.
        const float cosHalf = normal.x * e1.y * side - normal.y * e1.x * side;
        normal = normal * (1 / std::max(0.5f, cosHalf));
        const Vec2 at = p + offset;
        const Vec2 inner = at - normal * (feather / 2), outer = at + normal * (feather / 2);
        vertices.push_back({{inner.x, inner.y}, color, {0.5f, 0.5f}});
        vertices.push_back({{outer.x, outer.y}, clear, {0.5f, 0.5f}});
    }
    // An opaque piece covers the middle of its shadow: only the band between each edge turned
    // away from the light and its moved copy is filled, from the piece's own outline.
    if (opaque)
        for (std::size_t i = 0; i < n; ++i)
            vertices.push_back({{outline[i].x, outline[i].y}, color, {0.5f, 0.5f}});
    const int own = base + 1 + static_cast<int>(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const bool lit = litEdge(i);
        const int in0 = base + 1 + static_cast<int>(2 * i), out0 = in0 + 1;
        const int in1 = base + 1 + static_cast<int>(2 * j), out1 = in1 + 1;
        if (!opaque) {
            indices.insert(indices.end(), {base, in0, in1, in0, out0, out1, in0, out1, in1});
        } else if (!lit) {
            const int p0 = own + static_cast<int>(i), p1 = own + static_cast<int>(j);
            indices.insert(indices.end(), {p0, p1, in1, p0, in1, in0, in0, out0, out1, in0, out1, in1});
        }
    }
}

}  // namespace crease
