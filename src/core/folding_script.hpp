#pragma once

#include <vector>

#include "core/swipe_detector.hpp"
#include "platform/objects/component.hpp"
#include "state/game_state.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/base/math_types.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Camera;

// Folds the stage sheet it sits on along one of its middle lines: every direct child on the
// folded half is mirrored onto the other half while the paper animation plays over the frozen
// game. Fold side: 1 the right half onto the left, -1 the left onto the right, 2 the upper
// onto the lower, -2 the lower onto the upper.
class FoldingScript : public Component, public FoldingScriptState {
public:

    Ref<GameObject> Paper;  // "MaskImage" under the object tagged "PaperFX"
    Ref<Camera> cam;        // the camera on the object tagged "RenderTextureCamera"
    Vec3 MouseStartPosition;
    float actionDistance = 100;

    // Starts a fold of this side if one may start now.
    void SetDirectionFold(int side);
    void ShowPaper();

    static void describe(TypeBuilder<FoldingScript>& t);
    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void onSwipe(SwipeData data);
    Event<SwipeData>::Subscription swipe_;
    void fold(int side);

    // The pieces the latest fold moved; the picture of where they land is taken once the
    // frame's updates have settled them.
    std::vector<Ref<GameObject>> movers_;
    bool landedPicturePending_ = false;
};

// The fold side a swipe asks for.
int foldSideOf(SwipeDirection direction);

}  // namespace crease
