#pragma once

#include <memory>
#include <string>

#include "platform/content/field_codec.hpp"
#include "platform/render/sprite.hpp"

namespace crease {

// What a raw image shows and a camera may render into: an art file, or a named render target
// that a camera draws a picture into.
class Texture {
public:
    static std::shared_ptr<const Texture> image(SpritePtr art);
    // Render targets are shared by name: every scene that names one gets the same target.
    static std::shared_ptr<const Texture> renderTarget(const std::string& name, int width, int height);

    bool isRenderTarget() const { return art_ == nullptr; }
    const SpritePtr& art() const { return art_; }
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    Texture() = default;
    SpritePtr art_;
    std::string name_;
    int width_ = 0, height_ = 0;
};

using TexturePtr = std::shared_ptr<const Texture>;

// "art/page.svg", or {"renderTarget": "StagePicture", "size": [1280, 720]}; null for none.
template <>
struct FieldCodec<TexturePtr> {
    static TexturePtr read(const Json& j, const LoadContext& ctx);
};

}  // namespace crease
