#pragma once

#include <array>

#include "platform/ui/graphic.hpp"
#include "platform/render/texture.hpp"

namespace crease {

// A texture (an art file or a camera's render target) stretched over its rectangle;
// `uvRect` (x, y, width, height in 0..1) picks the part shown.
class RawImage : public Graphic {
public:
    static void describe(TypeBuilder<RawImage>& t);
    void drawUI(RenderDevice& device, const UiNode& node) override;

    TexturePtr texture;
    std::array<float, 4> uvRect{0, 0, 1, 1};
};

}  // namespace crease
