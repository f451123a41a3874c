#pragma once

#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Animator;
class Image;
class RawImage;
class RectTransform;

// The page turn of a story scene: the page on top is peeled off from the edge the player drags,
// folding over along a crease that sweeps across the sheet. The flap shows the sheet's back,
// the next page shows through behind the crease with a shadow, until the page has gone. The
// direction and the progress come from the animator on the same object: its "Direction"
// parameter (1 left, -1 right, 2 down, -2 up) and the time spent in a state whose name begins
// "Turn". The pages are full rectangles of the same parent.
class PageTurn : public Component {
public:
    static void describe(TypeBuilder<PageTurn>& t);
    void awake() override;
    void lateUpdate() override;

    // 0 before the page lifts, 1 once it has gone.
    float progress() const;

    Ref<RawImage> front;
    Ref<RawImage> back;
    Ref<Image> shadow;        // optional: darkens the next page along the crease
    float turnTime = 0.9f;     // seconds of the turn states
    float shadowWidth = 0.08f;  // of the page's length along the turn
    float backShade = 0.86f;    // the back of the sheet is a little darker than its front

private:
    Ref<Animator> animation_;
};

}  // namespace crease
