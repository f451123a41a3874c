#pragma once

#include <memory>
#include <string>

#include "platform/content/field_codec.hpp"
#include "platform/base/math_types.hpp"

namespace crease {

// The look of a sprite shape, from a data file: fill colour, outline colour and width (world
// units), and whether the spline is smoothed between its points.
//   {"fillColor": "#f2ead8", "outlineColor": "#2b2b2b", "outlineWidth": 0.08, "smooth": true}
class SpriteShape {
public:
    static std::shared_ptr<const SpriteShape> load(const std::string& file);

    std::string name;
    Color fillColor{0.95f, 0.93f, 0.86f, 1};
    Color outlineColor{0.17f, 0.17f, 0.17f, 1};
    float outlineWidth = 0.08f;
    bool smooth = false;
};

using SpriteShapePtr = std::shared_ptr<const SpriteShape>;

// A file name, or the description inline.
template <>
struct FieldCodec<SpriteShapePtr> {
    static SpriteShapePtr read(const Json& j, const LoadContext& ctx);
};

}  // namespace crease
