/*
 * Finds the main camera and converts between pixels and world units for an orthographic view.
 * Cameras join the live list in awake, which main() searches, and leave it in onDestroy or the
 * destructor. Conversions measure against the target texture if there is one, otherwise the
 * screen. Drawing is handed to the render service.
 */
#include "platform/render/camera.hpp"

#include "platform/objects/game_object.hpp"
#include "platform/objects/live_list.hpp"
#include "platform/render/render_service.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"

namespace crease {

CREASE_COMPONENT(Camera, "Camera");

void Camera::describe(TypeBuilder<Camera>& t) {
    t.field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("clearBackground", &Camera::clearBackground)
        .field("depth", &Camera::depth)
        .field("targetTexture", &Camera::targetTexture)
        .operation("Render", &Camera::Render)
        .validate([](const Camera& c) {
            // Refuses NaN as well as zero; worldToScreenPoint divides by this size.
            if (!(c.orthographicSize > 0)) throw std::invalid_argument("orthographicSize must be above 0");
            // Pictures are drawn only into render targets, which live as long as the game does.
            if (c.targetTexture && !c.targetTexture->isRenderTarget())
                throw std::invalid_argument("targetTexture must be a render target, not art");
        });
}

Camera::~Camera() { LiveList<Camera>::remove(this); }
void Camera::awake() { LiveList<Camera>::add(this); }
void Camera::onDestroy() { LiveList<Camera>::remove(this); }

Camera* Camera::main() {
    // With several cameras tagged, the order of the live list decides; one already waiting to be
    // destroyed is passed over.
    for (Camera* c : LiveList<Camera>::items())
        if (c->isActiveAndEnabled() && c->gameObject().compareTag("MainCamera") && !c->pendingDestroy())
            return c;
    return nullptr;
}

Camera& Camera::requireMain() {
    if (Camera* c = main()) return *c;
    throw MissingComponent("no enabled camera is tagged \"MainCamera\"");
}

float Camera::aspect() const {
    if (targetTexture)
        return static_cast<float>(targetTexture->width()) / static_cast<float>(targetTexture->height());
    const Screen& s = Runtime::current().screen();
    return static_cast<float>(s.width) / static_cast<float>(s.height);
}

View Camera::view(float width, float height, float rasterScale) const {
    View v;
    v.center = transform().position().xy();
    v.halfHeight = orthographicSize;
    // The size is half the height, and the width follows the picture's shape: size 5 at 1600 by
    // 900 gives a half width of about 8.89.
    v.halfWidth = orthographicSize * width / height;
    v.width = width;
    v.height = height;
    v.rasterScale = rasterScale;
    return v;
}

Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    const Screen& s = Runtime::current().screen();
    float w = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(s.width);
    float h = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(s.height);
    Vec3 p = transform().position();
    float size = orthographicSize;
    // The picture's centre lands on the camera's position. With size 5, an 800 by 600 picture and
    // the camera at the origin, pixel (800, 300) gives x = 0.5 * 2 * 5 * 800 / 600, about 6.67,
    // and y = 0.
    return {p.x + (screen.x / w - 0.5f) * 2 * size * w / h, p.y + (screen.y / h - 0.5f) * 2 * size,
            p.z + screen.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Screen& s = Runtime::current().screen();
    float w = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(s.width);
    float h = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(s.height);
    Vec3 p = transform().position();
    float size = orthographicSize;
    // Undoes screenToWorldPoint, so both must change together: x = 6.67 over a view 13.33 wide is
    // 0.5, plus 0.5 is 1, which is pixel 800.
    return {((world.x - p.x) / (2 * size * w / h) + 0.5f) * w, ((world.y - p.y) / (2 * size) + 0.5f) * h,
            world.z - p.z};
}

void Camera::Render() {
    // With no render service running, nothing is drawn and no error is raised.
    if (RenderService* r = Runtime::find<RenderService>()) r->renderCamera(*this);
}

void Camera::renderPart(const Texture& into, const PicturePart& part) {
    if (RenderService* r = Runtime::find<RenderService>()) r->renderCamera(*this, into, part);
}

}  // namespace crease
