#pragma once

#include <string_view>

#include "platform/base/math_types.hpp"
#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class MeshFilter;
class MeshRenderer;

// Draws another object's mesh again on its own object, tinted `Color` times `Intensity`: a
// shadow or glow that follows the shape it copies.
class MeshCopy : public Component {
public:
    static constexpr std::string_view colorProp = "_Color";
    Ref<MeshFilter> OriginalMesh;
    crease::Color Color{1, 1, 1, 1};
    float Intensity = 1;

    static void describe(TypeBuilder<MeshCopy>& t);
    void update() override;

private:
    Ref<MeshFilter> filter_;
    Ref<MeshRenderer> renderer_;
    // An intensity of -1 never matches, so the first frame always applies the tint.
    crease::Color lastColor_{0, 0, 0, 1};
    float lastIntensity_ = -1;
};

}  // namespace crease
