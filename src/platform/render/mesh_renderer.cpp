/*
 * Draws the mesh held by the MeshFilter on the same object, tinted by one colour. The picture key
 * and the drawing read the same filter and colour, so a change to either changes the key of a
 * cached picture. "_Color" lives in its own member, which is also the described field, and other
 * names go to a small list searched in order.
 */
#include "platform/render/mesh_renderer.hpp"

#include "platform/objects/game_object.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/render_device.hpp"
#include "platform/objects/registry.hpp"

namespace crease {

CREASE_COMPONENT(MeshRenderer, "MeshRenderer");

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.field("color", &MeshRenderer::color_).field("sortingOrder", &MeshRenderer::sortingOrder);
}

Color MeshRenderer::getColor(std::string_view property) const {
    if (property == "_Color") return color_;
    for (const auto& [name, c] : colors_)
        if (name == property) return c;
    // A name that was not set gives clear black, not an error.
    return Color{0, 0, 0, 0};
}

void MeshRenderer::setColor(std::string_view property, Color color) {
    if (property == "_Color") {
        color_ = color;
        return;
    }
    for (auto& [name, c] : colors_)
        if (name == property) {
            c = color;
            return;
        }
    colors_.emplace_back(std::string(property), color);
}

void MeshRenderer::addPictureKey(PictureKey& key) const {
    key.add(color_);
    const auto* filter = gameObject().getComponent<MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh) return;
    const Mesh& mesh = *filter->sharedMesh;
    key.add(filter->sharedMesh.get());
    // The contents go in beside the address, so that a mesh altered in place still gives a new
    // key.
    for (const Vec2& v : mesh.vertices) key.add(v);
    for (const Color& c : mesh.colors) key.add(c);
    for (int i : mesh.triangles) key.add(static_cast<std::uint64_t>(i));
}

void MeshRenderer::draw(RenderDevice& device, const View& view) {
    const auto* filter = gameObject().getComponent<MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh || color_.a <= 0) return;
    const Mesh& mesh = *filter->sharedMesh;
    const Affine2 m = transform().worldMatrix();
    vertices_.clear();
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        // Without vertex colours the default white leaves the tint unchanged; with them, 0.5 under
        // a tint of 0.5 gives 0.25.
        const Color vc = mesh.colors.empty() ? Color{} : mesh.colors[i];
        const Vec2 p = view.toPixels(m.apply(mesh.vertices[i]));
        vertices_.push_back(
            SDL_Vertex{{p.x, p.y},
                       toSdl({vc.r * color_.r, vc.g * color_.g, vc.b * color_.b, vc.a * color_.a}),
                       {0.5f, 0.5f}});
    }
    // The mesh's own indices fit as they are, because vertices_ holds one entry per mesh vertex in
    // the same order.
    device.plainTriangles(vertices_.data(), static_cast<int>(vertices_.size()), mesh.triangles.data(),
                          static_cast<int>(mesh.triangles.size()));
}

}  // namespace crease
