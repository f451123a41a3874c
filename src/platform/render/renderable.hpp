#pragma once

#include "platform/objects/component.hpp"

namespace crease {

class RenderDevice;
struct View;

// Base of the components that draw in the world (sprites, shapes, lines, particles, meshes).
// The renderer priority orders them: lower draws first; equal priorities draw farther (larger
// z) first, then in scene order.
class Renderable : public Component {
public:
    ~Renderable() override;
    void awake() override;
    void onDestroy() override;

    virtual void draw(RenderDevice& device, const View& view) = 0;

    std::int32_t sortingOrder = 0;
};

}  // namespace crease
