#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/content/field_codec.hpp"
#include "platform/base/math_types.hpp"

namespace crease {

// Triangles in an object's space, with optional colours per vertex.
//   {"vertices": [[x, y], ...], "triangles": [0, 1, 2, ...], "colors": ["#rrggbb", ...]}
class Mesh {
public:
    static std::shared_ptr<const Mesh> load(const std::string& file);

    std::string name;
    std::vector<Vec2> vertices;
    std::vector<int> triangles;
    std::vector<Color> colors;
};

using MeshPtr = std::shared_ptr<const Mesh>;

// A file name, or the mesh inline.
template <>
struct FieldCodec<MeshPtr> {
    static MeshPtr read(const Json& j, const LoadContext& ctx);
};

}  // namespace crease
