#pragma once

#include "platform/objects/component.hpp"
#include "platform/base/math_types.hpp"
#include "platform/render/render_device.hpp"
#include "platform/render/texture.hpp"

namespace crease {

class Renderable;

// Part of a camera's view drawn alone into a picture: the world renderers that `shows` accepts
// (a plain function and its context, so that asking for a picture allocates nothing) over
// `background`. Canvases bound to the camera are left out.
struct PicturePart {
    bool (*shows)(const void* context, const Renderable& renderer) = nullptr;
    const void* context = nullptr;
    Color background;
};

// An orthographic camera looking down the z axis at its object's position. Without a target
// texture it draws on the screen; with one, into that texture, which raw images can show.
// Enabled cameras draw every frame, lower depth first; Render() draws one picture now.
class Camera : public Component {
public:
    static void describe(TypeBuilder<Camera>& t);
    ~Camera() override;
    void awake() override;
    void onDestroy() override;

    // The first enabled camera tagged "MainCamera"; null if there is none.
    static Camera* main();
    // Throws MissingComponent when there is none.
    static Camera& requireMain();

    // Screen pixels (y up) to world and back; z of the result is the camera plane's.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 worldToScreenPoint(Vec3 world) const;
    // The view for a picture of the given size in render units.
    View view(float width, float height, float rasterScale = 1) const;
    float aspect() const;

    // Draws one picture into the target texture (or the screen) now, as things stand.
    void Render();
    // Draws one picture of a part of the view into `into`, a render target, now.
    void renderPart(const Texture& into, const PicturePart& part);

    float orthographicSize = 5;
    Color backgroundColor{0.96f, 0.94f, 0.88f, 1};
    bool clearBackground = true;
    float depth = 0;
    TexturePtr targetTexture;
};

}  // namespace crease
