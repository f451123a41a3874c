#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/content/field_codec.hpp"
#include "platform/base/math_types.hpp"

namespace crease {

// A picture from an art file (SVG drawn at the size it is shown, or a bitmap), with the pixels
// that make one world unit and the pivot the picture turns around (0..1, from bottom left).
class Sprite {
public:
    // Loaded sprites are shared: the same file and settings give the same sprite.
    static std::shared_ptr<const Sprite> load(const std::filesystem::path& file, float pixelsPerUnit = 100,
                                              Vec2 pivot = {0.5f, 0.5f});

    // Unique for the process: what caches the drawn picture keys it by, since a dropped
    // sprite's address may be reused.
    std::uint64_t id() const { return id_; }
    const std::string& file() const { return file_; }
    bool isSvg() const { return svg_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vec2 pivot() const { return pivot_; }
    // The art's own size in pixels.
    Vec2 pixelSize() const { return pixelSize_; }
    Vec2 worldSize() const { return pixelSize_ / pixelsPerUnit_; }
    // The name a scene gives it (its path inside the assets folder).
    const std::string& name() const { return name_; }

private:
    Sprite() = default;

    std::uint64_t id_ = 0;
    std::string file_;
    std::string name_;
    bool svg_ = false;
    float pixelsPerUnit_ = 100;
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 pixelSize_;
};

using SpritePtr = std::shared_ptr<const Sprite>;

// "art/slime.svg" or {"file": "art/slime.svg", "pixelsPerUnit": 100, "pivot": [0.5, 0.5]};
// null for none.
template <>
struct FieldCodec<SpritePtr> {
    static SpritePtr read(const Json& j, const LoadContext& ctx);
};

// The size an SVG file declares in pixels (its width and height, or its view box), read from its
// text without drawing it; nothing when it declares none in pixels.
std::optional<Vec2> svgDeclaredSize(const std::filesystem::path& file);

// Where a content path names a file in the running game's assets folder; throws
// std::invalid_argument for a path that is absolute or leaves the folder.
std::filesystem::path assetPath(const std::string& relative);

}  // namespace crease
