#pragma once

#include <vector>

#include <SDL.h>

#include "platform/presentation/graphic.hpp"
#include "platform/presentation/texture.hpp"
#include "platform/ref.hpp"

namespace crease {

class Animator;

// The paper animation's picture: the stage as it was before the fold, cut at the crease, with
// the folded half turning over onto the other half, foreshortened and shaded, with a shadow
// along the crease. The fold side and the progress come from the animator on the same
// object: its "Direction" parameter and the time spent in a state whose name begins "Fold".
class PaperFoldImage : public Graphic {
public:
    TexturePtr texture;
    Color paperColor{0.96f, 0.94f, 0.88f, 1};
    float foldTime = 0.5f;  // seconds of the fold states

    static void describe(TypeBuilder<PaperFoldImage>& t);
    void awake() override;
    void drawUI(RenderDevice& device, const UiNode& node) override;

    // 0 before the flap lifts, 1 when it lies on the other half.
    float progress() const;
    int side() const;

private:
    Ref<Animator> animation_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace crease
