#pragma once

#include <vector>

#include "core/swipe_detector.hpp"
#include "platform/content/field_codec.hpp"
#include "platform/objects/component.hpp"
#include "state/game_state.hpp"
#include "platform/objects/game_object.hpp"
#include "platform/base/math_types.hpp"
#include "platform/objects/ref.hpp"

namespace crease {

class Camera;

// The half of the sheet that a fold turns over onto the other half. The values are those of the
// paper animation's "Direction" parameter and of the scenes' calls.
enum class FoldSide : int { RightHalf = 1, LeftHalf = -1, UpperHalf = 2, LowerHalf = -2 };

// A scene's call passes the side as its number; SetDirectionFold refuses a number that is no side.
template <>
struct FieldCodec<FoldSide> {
    static FoldSide read(const Json& j, const LoadContext& ctx) {
        return static_cast<FoldSide>(FieldCodec<int>::read(j, ctx));
    }
};

// Folds the stage sheet it sits on along one of its middle lines: every direct child on the
// folded half is mirrored onto the other half while the paper animation plays over the frozen
// game.
class FoldingScript : public Component, public FoldingScriptState {
public:
    Ref<GameObject> Paper;  // "MaskImage" under the object tagged "PaperFX"
    Ref<Camera> cam;        // the camera on the object tagged "RenderTextureCamera"
    Vec3 MouseStartPosition;
    // The held press began in this stage: one held through a reload has no start here.
    bool pressBeganHere_ = false;
    float actionDistance = 100;

    // Starts a fold of this side if one may start now.
    void SetDirectionFold(FoldSide side);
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
    void fold(FoldSide side);

    // The pieces the latest fold moved; the picture of where they land is taken once the
    // frame's updates have settled them.
    std::vector<Ref<GameObject>> movers_;
    bool landedPicturePending_ = false;
};

// The fold side a swipe asks for.
FoldSide foldSideOf(SwipeDirection direction);

}  // namespace crease
