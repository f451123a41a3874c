#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/math_types.hpp"
#include "platform/render/renderable.hpp"

namespace crease {

// Throws a soft shadow of its object onto the paper for every light of the scene, under the
// pieces (its own renderer priority, below theirs). The outline, in the object's space, is
// `shape` when the scene gives one, else the last one handed to setShape (a wobbling outline
// does so each frame), else that of the object's sprite shape or sprite. `height` is how far
// the piece stands above the paper: it sets how far the shadow falls. `castShadows` off keeps
// the caster silent; `opaque` says the piece hides what lies under it (an outline does not).
class ShadowCaster2D : public Renderable {
public:
    ShadowCaster2D() { sortingOrder = -50; }
    static void describe(TypeBuilder<ShadowCaster2D>& t);
    void awake() override;
    void draw(RenderDevice& device, const View& view) override;
    // Keyed on its outline, its look and every light, so it joins the cached layer by itself.
    bool cacheable() const override { return true; }
    void addPictureKey(PictureKey& key) const override;

    // The outline changed (a collider that wobbles, a piece that was reshaped).
    void setShape(std::span<const Vec2> outline);
    // Counts changes of the outline, so that a drawing cache knows when to draw it again.
    std::uint32_t shapeVersion() const { return shapeVersion_; }
    // The outline in the object's space, as the next shadow uses it.
    std::span<const Vec2> outline();

    bool castShadows = true;
    std::vector<Vec2> shape;
    float height = 0.14f;
    float softness = 0.16f;
    Color color{0.29f, 0.22f, 0.16f, 0.26f};
    bool opaque = true;

private:
    std::vector<Vec2> given_;
    std::vector<Vec2> local_;
    std::vector<Vec2> pixels_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::uint32_t shapeVersion_ = 0;
};

}  // namespace crease
