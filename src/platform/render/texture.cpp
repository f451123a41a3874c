/*
 * Makes the two kinds of texture: one that wraps an art file, and a named render target held in a
 * static map. The lack of art is what marks a render target, so an image without art is refused.
 */
#include "platform/render/texture.hpp"

#include <map>
#include <stdexcept>

namespace crease {

std::shared_ptr<const Texture> Texture::image(SpritePtr art) {
    if (!art) throw std::invalid_argument("an image texture needs its art");
    auto t = std::shared_ptr<Texture>(new Texture());
    t->name_ = art->name();
    t->width_ = static_cast<int>(art->pixelSize().x);
    t->height_ = static_cast<int>(art->pixelSize().y);
    // Moved last, because the name and size above are read through it.
    t->art_ = std::move(art);
    return t;
}

// The map keeps a reference to each target, so a target lasts until the program ends even when no
// scene uses it.
std::shared_ptr<const Texture> Texture::renderTarget(const std::string& name, int width, int height) {
    static std::map<std::string, std::shared_ptr<const Texture>> targets;
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        throw std::invalid_argument("render target '" + name + "' needs a size from 1 to 8192");
    if (auto it = targets.find(name); it != targets.end()) {
        if (it->second->width_ != width || it->second->height_ != height)
            throw std::invalid_argument("render target '" + name + "' was made with another size");
        return it->second;
    }
    auto t = std::shared_ptr<Texture>(new Texture());
    t->name_ = name;
    t->width_ = width;
    t->height_ = height;
    targets.emplace(name, t);
    return t;
}

TexturePtr FieldCodec<TexturePtr>::read(const Json& j, const LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    return ctx.failOnError([&] {
        if (j.is_object() && j.contains("renderTarget")) {
            // A reference without a size asks for 1280 by 720, so it throws if the target was
            // first made at 640 by 360.
            std::array<int, 2> size{1280, 720};
            if (j.contains("size")) size = FieldCodec<std::array<int, 2>>::read(j["size"], ctx);
            return Texture::renderTarget(FieldCodec<std::string>::read(j["renderTarget"], ctx), size[0],
                                         size[1]);
        }
        return Texture::image(FieldCodec<SpritePtr>::read(j, ctx));
    });
}

}  // namespace crease
