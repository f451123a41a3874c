#pragma once

#include "platform/base/math_types.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/render/renderable.hpp"

namespace crease {

enum class LightKind { Directional, Point };

template <>
struct FieldCodec<LightKind> {
    static LightKind read(const Json& j, const LoadContext& ctx);
};

// A light over the sheet that makes the shadow casters throw soft shadows onto the paper. A
// directional light is the desk lamp: every shadow falls the same way, `angle` degrees from the
// x axis, `shadowLength` times its caster's height. A point light hangs `lightHeight` units
// above its object: shadows point away from it, longer the farther a caster stands, and fade
// out at `range`; with `glow` it also lays a soft pool of its colour on the paper.
class Light2D : public Renderable {
public:
    ~Light2D() override;
    static void describe(TypeBuilder<Light2D>& t);
    void awake() override;
    void onDestroy() override;
    void draw(RenderDevice& device, const View& view) override;
    // Its glow is keyed on what it draws, so it joins the cached layer by itself.
    bool cacheable() const override { return true; }
    void addPictureKey(PictureKey& key) const override;

    // The shadow a caster of `height` at world point `at` gets from this light: its offset in
    // world units and its strength (0..1).
    struct Cast {
        Vec2 offset;
        float strength = 0;
    };
    Cast castAt(Vec2 at, float height) const;

    LightKind kind = LightKind::Directional;
    Color color{1, 0.96f, 0.86f, 1};
    float intensity = 1;
    float angle = -55;
    float shadowLength = 1;
    float range = 6;
    float lightHeight = 3;
    bool glow = false;
    float glowRadius = 2.5f;
};

}  // namespace crease
