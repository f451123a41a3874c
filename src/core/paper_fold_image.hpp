#pragma once

#include <span>
#include <vector>

#include <SDL.h>

#include "platform/ui/graphic.hpp"
#include "platform/render/texture.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Animator;
class Camera;
class GameObject;
class Renderable;

// The paper animation's picture, made of pictures of the stage: the sheet with everything the
// fold leaves in place (`texture`), a flap of the pieces that move, which turns over the crease
// (its front, `flapFront`, shows them as they were, its back, `flapBack`, where and how they
// land), and over it what stays and draws above all of them, such as the slime (`overFlap`).
// So the turn starts from the stage before the fold and ends on the stage after it. The fold
// side and the progress come from the animator on the same object: its "Direction" parameter
// and the time spent in a state whose name begins "Fold".
class PaperFoldImage : public Graphic {
public:
    TexturePtr texture;
    TexturePtr flapFront;
    TexturePtr flapBack;
    TexturePtr overFlap;
    Color paperColor{0.96f, 0.94f, 0.88f, 1};
    float foldTime = 0.5f;  // seconds of the fold states

    static void describe(TypeBuilder<PaperFoldImage>& t);
    void awake() override;
    void drawUI(RenderDevice& device, const UiNode& node) override;
    // Once the sheet's picture is taken, an opaque image of it over the whole screen hides
    // the stage beneath.
    bool hidesAllBelow(const UiNode& node, float width, float height) const override;

    // The pictures of one fold of `sheet`, whose direct children `movers` are the pieces that
    // move: the flap's front before they move, the rest once they have landed (a number under
    // a mirrored counter has turned readable by the end of the frame's updates).
    void takeFront(Camera& camera, const GameObject& sheet, std::span<const Ref<GameObject>> movers);
    void takeLanded(Camera& camera, const GameObject& sheet, std::span<const Ref<GameObject>> movers);
    // Makes the render targets while the stage loads, so that the fold's first frame does not.
    void prepare();

    // 0 before the flap lifts, 1 when it lies on the other half.
    float progress() const;
    int side() const;

private:
    // A picture taken when first drawn, of the pieces `shows` picks as they lie then. The flap's
    // back shows only past the upright, so its picture waits until then: the pieces lie where
    // they landed while the game stands still for the fold. What lies over the flap is drawn
    // where the sheet's picture is the screen itself; else its picture waits to be drawn.
    void takeLate(bool& pending, const TexturePtr& into, bool (*shows)(const void*, const Renderable&));
    bool drawOver(RenderDevice& device, const SDL_FRect& whole);

    Ref<Animator> animation_;
    std::vector<const Renderable*> over_;
    Ref<Camera> camera_;
    Ref<const GameObject> sheet_;
    std::vector<Ref<GameObject>> movers_;
    bool backPending_ = false;
    bool overPending_ = false;
    bool sheetTaken_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace crease
