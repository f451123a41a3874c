#pragma once

#include <memory>
#include <string>

#include "platform/content/field_codec.hpp"

namespace crease {

// The whole text of a file shipped with the game, read as it stands (bytes, no conversion).
class TextAsset {
public:
    // A path under the assets folder; the same file gives the same asset.
    static std::shared_ptr<const TextAsset> load(const std::string& file);
    static std::shared_ptr<const TextAsset> fromText(std::string text, std::string name);

    const std::string& name() const { return name_; }
    const std::string& text() const { return text_; }

private:
    TextAsset() = default;
    std::string name_;
    std::string text_;
};

using TextAssetPtr = std::shared_ptr<const TextAsset>;

// "story/intro.txt", or the text inline: {"text": "..."}.
template <>
struct FieldCodec<TextAssetPtr> {
    static TextAssetPtr read(const Json& j, const LoadContext& ctx);
};

}  // namespace crease
