/*
 * Reads sprite shapes from JSON, either from a file of their own or from an object inline in other
 * content. Both ways end in the same parser; shapes from files are then cached by resolved path
 * and shared, while each inline object makes a new shape.
 */
#include "platform/render/sprite_shape.hpp"

#include <fstream>
#include <stdexcept>

#include "platform/content/asset_cache.hpp"
#include "platform/content/content_file.hpp"
#include "platform/render/sprite.hpp"

namespace crease {

namespace {

std::shared_ptr<SpriteShape> parse(const Json& j, const LoadContext& ctx) {
    if (!j.is_object()) ctx.fail("a sprite shape is an object");
    auto s = std::make_shared<SpriteShape>();
    // Keys left out keep the defaults of SpriteShape, so {} is a valid shape; a misspelt key fails
    // instead of being ignored.
    for (const auto& [key, value] : j.items()) {
        LoadContext item = ctx;
        item.field = ctx.field + "." + key;
        if (key == "fillColor")
            s->fillColor = FieldCodec<Color>::read(value, item);
        else if (key == "outlineColor")
            s->outlineColor = FieldCodec<Color>::read(value, item);
        else if (key == "outlineWidth")
            s->outlineWidth = FieldCodec<float>::read(value, item);
        else if (key == "smooth")
            s->smooth = FieldCodec<bool>::read(value, item);
        else if (key == "name")
            s->name = FieldCodec<std::string>::read(value, item);
        else
            item.fail("unknown sprite shape key");
    }
    return s;
}

}  // namespace

SpriteShapePtr SpriteShape::load(const std::string& file) {
    static AssetCache<std::string, SpriteShapePtr> cache;
    const std::string path = assetPath(file).string();
    if (const auto* cached = cache.find(path)) return *cached;
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read sprite shape '" + path + "'");
    LoadContext ctx;
    ctx.file = file;
    auto s = parse(parseContentJson(in, file), ctx);
    // Done before the shape enters the cache, which hands it out as const.
    if (s->name.empty()) s->name = file;
    return cache.put(path, s);
}

SpriteShapePtr FieldCodec<SpriteShapePtr>::read(const Json& j, const LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (j.is_object()) return parse(j, ctx);
    const std::string file = FieldCodec<std::string>::read(j, ctx);
    // load() reports against the shape file alone; catching here adds the context of the field
    // that referred to it.
    try {
        return SpriteShape::load(file);
    } catch (const std::exception& e) {
        ctx.fail(e.what());
    }
}

}  // namespace crease
