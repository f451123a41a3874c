/*
 * Turns a scene's JSON value into a shared sprite that holds the art's size, scale and pivot but
 * no pixels. The codec resolves the file under the assets folder and asks the loader, which first
 * looks in a cache that lives as long as the process. On a miss an SVG is sized from the text of
 * its opening tag, and anything that yields no size there is decoded once just to be measured.
 * Errors thrown along the way reach the scene's author through the load context.
 */
#include "platform/render/sprite.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "platform/content/asset_cache.hpp"
#include "platform/content/content_file.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

// With no runtime up, paths resolve against the working directory.
std::filesystem::path assetPath(const std::string& relative) {
    return contentFilePath(Runtime::exists() ? Runtime::current().assetsDir() : std::filesystem::path("."),
                           relative);
}

namespace {

// Starts at 1, so 0 stays the mark of a sprite not yet filled in.
std::uint64_t gNextSpriteId = 1;

// The value of `name="..."` inside the tag, or nothing.
std::optional<std::string_view> attribute(std::string_view tag, std::string_view name) {
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        // A match must follow white space: searching for "width" also hits the end of
        // "stroke-width", which is passed over and the search goes on.
        const bool wordStart = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' ||
                                          tag[at - 1] == '\r');
        std::size_t p = at + name.size();
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (!wordStart || p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return std::nullopt;
        const std::size_t end = tag.find(tag[p], p + 1);
        if (end == std::string_view::npos) return std::nullopt;
        return tag.substr(p + 1, end - p - 1);
    }
    return std::nullopt;
}

// A length in pixels: a number, optionally followed by "px".
std::optional<float> pixels(std::string_view text) {
    float v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    const std::string_view unit(end, static_cast<std::size_t>(text.data() + text.size() - end));
    // Written as !(v > 0) so that a parsed NaN is refused along with zero and negatives. "24" and
    // "24px" give 24; "50%" and "2em" leave a foreign unit and give nothing.
    if (ec != std::errc() || !(v > 0) || (!unit.empty() && unit != "px")) return std::nullopt;
    return v;
}

}  // namespace

std::optional<Vec2> svgDeclaredSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Only the first 8192 bytes are searched; a tag that closes later counts as declaring no size.
    std::string head(8192, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    const std::size_t open = head.find("<svg");
    const std::size_t close = open == std::string::npos ? open : head.find('>', open);
    if (close == std::string::npos) return std::nullopt;
    const std::string_view tag = std::string_view(head).substr(open + 4, close - open - 4);
    auto w = attribute(tag, "width"), h = attribute(tag, "height");
    if (w && h) {
        auto pw = pixels(*w), ph = pixels(*h);
        if (pw && ph) return Vec2{*pw, *ph};
        return std::nullopt;  // other units or percentages: leave them to the drawing library
    }
    // One side alone settles nothing, and the view box is not consulted for the other.
    if (w || h) return std::nullopt;
    if (auto box = attribute(tag, "viewBox")) {
        std::istringstream numbers{std::string(*box)};
        float x = 0, y = 0, bw = 0, bh = 0;
        // "0 0 64 32" gives 64 by 32; the origin is read only to get past it.
        if (numbers >> x >> y >> bw >> bh && bw > 0 && bh > 0) return Vec2{bw, bh};
    }
    return std::nullopt;
}

SpritePtr Sprite::load(const std::filesystem::path& file, float pixelsPerUnit, Vec2 pivot) {
    using Key = std::tuple<std::string, float, float, float>;
    static AssetCache<Key, SpritePtr> cache;
    // Normalised first, so that "art/./a.svg" and "art/a.svg" share one entry.
    std::string path = file.lexically_normal().string();
    Key key{path, pixelsPerUnit, pivot.x, pivot.y};
    if (const auto* cached = cache.find(key)) return *cached;

    if (!(pixelsPerUnit > 0)) throw std::invalid_argument("pixelsPerUnit must be above 0");
    // Drawing an SVG in full only to learn its size made loads slow: the size is in its text,
    // and it is drawn once, at the size it is shown.
    const bool svg = file.extension() == ".svg";
    std::optional<Vec2> size = svg ? svgDeclaredSize(path) : std::nullopt;
    // A missing SVG also gets here, since its text yields no size, and fails in IMG_Load with the
    // path named.
    if (!size) {
        SDL_Surface* surface = IMG_Load(path.c_str());
        if (surface == nullptr) throw std::runtime_error("cannot read art '" + path + "': " + IMG_GetError());
        size = Vec2{static_cast<float>(surface->w), static_cast<float>(surface->h)};
        SDL_FreeSurface(surface);
    }
    // The constructor is private, so std::make_shared could not reach it.
    auto sprite = std::shared_ptr<Sprite>(new Sprite());
    sprite->id_ = gNextSpriteId++;
    sprite->file_ = path;
    sprite->name_ = file.filename().string();
    sprite->svg_ = svg;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    sprite->pivot_ = pivot;
    sprite->pixelSize_ = *size;
    return cache.put(key, SpritePtr(sprite));
}

SpritePtr FieldCodec<SpritePtr>::read(const Json& j, const LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    std::string file;
    // The same defaults as Sprite::load, so a bare string and an object with only "file" share one
    // sprite.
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
    // Covers path resolution as well as loading, as both can throw.
    try {
        return Sprite::load(assetPath(file), ppu, pivot);
    } catch (const std::exception& e) {
        ctx.fail(e.what());
    }
}

}  // namespace crease
