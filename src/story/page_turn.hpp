#pragma once

#include "platform/objects/component.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Animator;
class Image;
class RawImage;

// The page turn of a story scene, a turn of the sheet like the stage's fold: the half of the
// page on the side the player drags away from lifts at the middle crease, turns over and lands
// on the other half. Going up it shows the top page's half (`lift`), coming down the back of
// the sheet (`back`, whose picture lands the right way round); beneath lies the next page, and
// the turning half throws a shadow. The direction and the progress come from the animator on
// the same object: its "Direction" parameter (1 left, -1 right, 2 down, -2 up) and the time
// spent in a state whose name begins "Turn". The pages are full rectangles of the same parent.
class PageTurn : public Component {
public:
    static void describe(TypeBuilder<PageTurn>& t);
    void awake() override;
    void lateUpdate() override;

    // 0 before the half lifts, 1 once it lies on the other half.
    float progress() const;

    Ref<RawImage> front;
    Ref<RawImage> lift;
    Ref<RawImage> back;
    Ref<Image> shadow;          // optional
    float turnTime = 0.9f;      // seconds of the turn states
    float shadowWidth = 0.06f;  // beyond the turning half, of the page's length along the turn

private:
    Ref<Animator> animation_;
};

}  // namespace crease
