/*
 * Turns a sprite reference in content into a shared sprite. The codec reads the file name, scale
 * and pivot, assetPath resolves the name, and load decodes the picture once to learn its size,
 * then caches the sprite. The decoded pixels are freed straight away.
 */
#include "platform/presentation/sprite.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <stdexcept>
#include <tuple>

#include "platform/content_file.hpp"
#include "platform/runtime.hpp"

namespace crease {

std::filesystem::path assetPath(const std::string& relative) {
    // Without a runtime, names resolve from the working directory.
    return contentFilePath(Runtime::exists() ? Runtime::current().assetsDir() : std::filesystem::path("."), relative);
}

SpritePtr Sprite::load(const std::filesystem::path& file, float pixelsPerUnit, Vec2 pivot) {
    using Key = std::tuple<std::string, float, float, float>;
    // Holds a reference to each sprite, so a file changed on disk is not read again under the same
    // key.
    static std::map<Key, SpritePtr> cache;
    std::string path = file.lexically_normal().string();
    // Scale and pivot are in the key: one file at 100 and at 50 pixels per unit gives two sprites.
    Key key{path, pixelsPerUnit, pivot.x, pivot.y};
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    if (!(pixelsPerUnit > 0)) throw std::invalid_argument("pixelsPerUnit must be above 0");
    SDL_Surface* surface = IMG_Load(path.c_str());
    // Throwing here leaves the cache untouched, so a later call tries the file again.
    if (surface == nullptr)
        throw std::runtime_error("cannot read art '" + path + "': " + IMG_GetError());
    auto sprite = std::shared_ptr<Sprite>(new Sprite());
    sprite->file_ = path;
    sprite->name_ = file.filename().string();
    sprite->svg_ = file.extension() == ".svg";
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    sprite->pivot_ = pivot;
    sprite->pixelSize_ = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
    cache.emplace(key, sprite);
    return sprite;
}

SpritePtr FieldCodec<SpritePtr>::read(const Json& j, const LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    std::string file;
    float ppu = 100;
    Vec2 pivot{0.5f, 0.5f};
    if (j.is_string()) {
        file = j.get<std::string>();
    } else if (j.is_object() && j.contains("file")) {
        file = FieldCodec<std::string>::read(j["file"], ctx);
        if (j.contains("pixelsPerUnit")) ppu = FieldCodec<float>::read(j["pixelsPerUnit"], ctx);
        if (j.contains("pivot")) pivot = FieldCodec<Vec2>::read(j["pivot"], ctx);
    } else {
        ctx.fail(std::string("expected a sprite file or {\"file\": ...}, got ") + jsonTypeName(j));
    }
    try {
        return Sprite::load(assetPath(file), ppu, pivot);
    } catch (const std::exception& e) {
        ctx.fail(e.what());
    }
}

}  // namespace crease
