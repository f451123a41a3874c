/*
 * Loads whole text files as shared, read-only assets and reads text fields from content. A field
 * holding a path goes through load(), which looks in a cache before the disk; inline text goes
 * straight to fromText() and is not cached.
 */
#include "platform/content/text_asset.hpp"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/content/asset_cache.hpp"
#include "platform/content/content_file.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

std::shared_ptr<const TextAsset> TextAsset::fromText(std::string text, std::string name) {
    auto asset = std::shared_ptr<TextAsset>(new TextAsset());
    asset->text_ = std::move(text);
    asset->name_ = std::move(name);
    return asset;
}

std::shared_ptr<const TextAsset> TextAsset::load(const std::string& file) {
    static AssetCache<std::string, TextAssetPtr> cache;
    // Without a runtime, paths are taken from the working directory.
    const std::filesystem::path path = contentFilePath(
        Runtime::exists() ? Runtime::current().assetsDir() : std::filesystem::path("."), file);
    // The key is the resolved path, not the name the caller wrote.
    if (const auto* cached = cache.find(path.string())) return *cached;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) throw std::runtime_error("cannot read text '" + file + "': " + error.message());
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > ContentLimits::kMaxFileBytes)
        throw std::runtime_error("text '" + file + "' is larger than " +
                                 std::to_string(ContentLimits::kMaxFileBytes) + " bytes");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read text '" + file + "'");
    std::string text(static_cast<std::size_t>(size), '\0');
    // Asks for exactly the size measured above; if the file has shrunk since, the read fails and
    // nothing is cached. An empty file reads zero bytes and gives an empty text.
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
        throw std::runtime_error("cannot read text '" + file + "'");
    return cache.put(path.string(), fromText(std::move(text), file));
}

TextAssetPtr FieldCodec<TextAssetPtr>::read(const Json& j, const LoadContext& ctx) {
    if (j.is_null()) return nullptr;
    if (j.is_object()) {
        if (!j.contains("text") || !j["text"].is_string()) ctx.fail("an inline text is {\"text\": \"...\"}");
        // Inline text has no file, so its place in the content serves as its name.
        return TextAsset::fromText(j["text"].get<std::string>(), ctx.where());
    }
    const std::string file = FieldCodec<std::string>::read(j, ctx);
    // load() throws plain runtime errors; the wrapper adds the file, object and field to them.
    return ctx.failOnError([&] { return TextAsset::load(file); });
}

}  // namespace crease
