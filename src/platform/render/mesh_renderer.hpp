#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <SDL.h>

#include "platform/base/math_types.hpp"
#include "platform/render/renderable.hpp"

namespace crease {

// Draws the mesh of the object's mesh filter, its vertex colours multiplied by the colour
// property "_Color" (white unless set). Other named colour properties are kept for scripts.
class MeshRenderer : public Renderable {
public:
    static void describe(TypeBuilder<MeshRenderer>& t);
    void draw(RenderDevice& device, const View& view) override;
    bool cacheable() const override { return true; }
    void addPictureKey(PictureKey& key) const override;

    Color getColor(std::string_view property) const;
    void setColor(std::string_view property, Color color);

private:
    std::vector<std::pair<std::string, Color>> colors_;
    Color color_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace crease
