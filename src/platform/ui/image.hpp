#pragma once

#include "platform/ui/graphic.hpp"
#include "platform/render/sprite.hpp"

namespace crease {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct FieldCodec<ImageType> {
    static ImageType read(const Json& j, const LoadContext& ctx);
};
template <>
struct FieldCodec<FillMethod> {
    static FillMethod read(const Json& j, const LoadContext& ctx);
};

// A sprite (or a plain colour when it has none) filling its rectangle. A filled image shows
// only `fillAmount` of it: a radial fill sweeps from `fillOrigin` (0 bottom, 1 right, 2 top,
// 3 left) clockwise or not; horizontal and vertical fills grow from the left/bottom (origin 0)
// or the right/top (origin 1).
class Image : public Graphic {
public:
    static void describe(TypeBuilder<Image>& t);
    void drawUI(RenderDevice& device, const UiNode& node) override;
    bool cacheable() const override { return true; }
    void addPictureKey(PictureKey& key) const override;

    SpritePtr sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    std::int32_t fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
};

}  // namespace crease
