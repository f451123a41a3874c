/*
 * Turns a drag, a swipe event or a direction button into a fold side and mirrors the sheet's
 * direct children across the matching axis. All three inputs end in SetDirectionFold, which lets a
 * fold through only while CanUpdate is true. It lists the pieces that will move, takes the picture
 * of the sheet before the fold, shows the paper, holds the clock and then moves the pieces. The
 * picture of the landed pieces waits for lateUpdate.
 */
#include "core/folding_script.hpp"

#include <optional>

#include "core/goal_script.hpp"
#include "core/ground_folding_counter.hpp"
#include "core/paper_fold_image.hpp"
#include "core/time_manager.hpp"
#include "platform/time/clock.hpp"
#include "platform/base/errors.hpp"
#include "platform/animation/animator.hpp"
#include "platform/render/camera.hpp"
#include "platform/objects/registry.hpp"
#include "platform/objects/runtime.hpp"
#include "platform/objects/transform.hpp"

namespace crease {

namespace {

// Folding by pointer or swipe is refused after victory, while paused and once the
// launcher's hold timer has claimed the pointer.
bool foldInputBlocked() {
    // A press held longer than this is an aim of the launcher, no longer the start of a swipe.
    constexpr float kLaunchHoldSeconds = 0.15f;
    // Blocks from exactly 0.15 seconds on.
    return GoalScript::cleared || TimeManager::paused || !(SlimeLaunchState::slimeTime < kLaunchHoldSeconds);
}

// A press that lifts the slime with a picking mole moves the slime, not the sheet.
bool pressLiftsSlime(const Input& in) {
    // The frame of the release still belongs to the press, so it is tested as well.
    return (in.pointerHeld() || in.pointerReleased()) && in.pointerUsedFor(PointerUse::Pick);
}

// Whether a piece at this local position moves on a fold of this side; one on the line stays.
bool movesOn(FoldSide side, Vec3 p) {
    return (side == FoldSide::RightHalf && p.x > 0) || (side == FoldSide::LeftHalf && p.x < 0) ||
           (side == FoldSide::UpperHalf && p.y > 0) || (side == FoldSide::LowerHalf && p.y < 0);
}

}  // namespace

FoldSide foldSideOf(SwipeDirection direction) {
    // The sheet follows the swipe: swiping up carries the lower half upwards, swiping left carries
    // the right half to the left.
    switch (direction) {
        case SwipeDirection::Up:
            return FoldSide::LowerHalf;
        case SwipeDirection::Down:
            return FoldSide::UpperHalf;
        case SwipeDirection::Left:
            return FoldSide::RightHalf;
        case SwipeDirection::Right:
            return FoldSide::LeftHalf;
    }
    return FoldSide{};  // no side: refused by SetDirectionFold
}

void FoldingScript::describe(TypeBuilder<FoldingScript>& t) {
    t.field("actionDistance", &FoldingScript::actionDistance)
        .operation("SetDirectionFold", &FoldingScript::SetDirectionFold)
        .operation("ShowPaper", &FoldingScript::ShowPaper);
}

void FoldingScript::awake() {
    swipe_ = SwipeDetector::OnSwipe.subscribe<&FoldingScript::onSwipe>(*this);
    isFolding = false;
}

// Ends the subscription made in awake, so that no later swipe calls into a destroyed component.
void FoldingScript::onDestroy() { swipe_.reset(); }

void FoldingScript::start() {
    CanUpdate = true;
    GameObject* fx = runtime().findWithTag("PaperFX");
    GameObject* paper = fx ? fx->findChild("MaskImage") : nullptr;
    if (paper == nullptr) throw MissingComponent("no object tagged \"PaperFX\" with a child \"MaskImage\"");
    Paper = paper;
    if (auto* picture = paper->getComponent<PaperFoldImage>()) picture->prepare();
    GameObject* camera = runtime().findWithTag("RenderTextureCamera");
    if (camera == nullptr) throw MissingComponent("no object tagged \"RenderTextureCamera\"");
    cam = &camera->requireComponent<Camera>();
}

void FoldingScript::update() {
    const Input& in = runtime().input();
    // The press is recorded before the blocking test, so a drag that begins while folding is
    // blocked is still measured from its true start.
    if (in.pointerPressed()) {
        Vec2 p = in.pointerPosition();
        MouseStartPosition = {p.x, p.y, 0};
        pressBeganHere_ = true;
    }
    if (!in.pointerHeld()) pressBeganHere_ = false;
    if (foldInputBlocked()) return;
    std::optional<FoldSide> side;
    if (in.pointerHeld()) {
        if (!pressBeganHere_) return;
        if (pressLiftsSlime(in)) return;
        const Vec2 p = in.pointerPosition();
        // The horizontal distance is tested first and wins over a longer vertical one: with
        // actionDistance 100, a drag of (-120, 150) folds the right half. A drag of exactly 100
        // folds nothing.
        const float dx = p.x - MouseStartPosition.x, dy = p.y - MouseStartPosition.y, d = actionDistance;
        if (dx < -d)
            side = FoldSide::RightHalf;
        else if (dx > d)
            side = FoldSide::LeftHalf;
        else if (dy < -d)
            side = FoldSide::UpperHalf;
        else if (dy > d)
            side = FoldSide::LowerHalf;
    } else if (in.buttonPressed("Left")) {
        side = FoldSide::RightHalf;
    } else if (in.buttonPressed("Right")) {
        side = FoldSide::LeftHalf;
    } else if (in.buttonPressed("Up")) {
        side = FoldSide::LowerHalf;
    } else if (in.buttonPressed("Down")) {
        side = FoldSide::UpperHalf;
    }
    if (side) SetDirectionFold(*side);
}

void FoldingScript::onSwipe(SwipeData data) {
    if (foldInputBlocked() || pressLiftsSlime(runtime().input())) return;
    SetDirectionFold(foldSideOf(data.Direction));
}

void FoldingScript::ShowPaper() { Paper->setActive(true); }

void FoldingScript::SetDirectionFold(FoldSide side) {
    // A drag past the distance would ask for a fold on each frame and a swipe event may ask as
    // well; this test lets the first one through and drops the rest until CanUpdate is true again.
    if (!CanUpdate) return;
    if (side != FoldSide::RightHalf && side != FoldSide::LeftHalf && side != FoldSide::UpperHalf &&
        side != FoldSide::LowerHalf)
        throw std::invalid_argument("fold side " + std::to_string(static_cast<int>(side)) +
                                    " is not 1, -1, 2 or -2");
    GameObject& paper = Paper.get();
    Animator& animation = paper.requireComponent<Animator>();
    // The list must be made before fold, which changes the positions that movesOn reads. It is
    // kept for lateUpdate, which needs the same pieces after they have moved.
    movers_.clear();
    for (const auto& piece : gameObject().children())
        if (movesOn(side, piece->transform().localPosition())) movers_.emplace_back(piece.get());
    PaperFoldImage* picture = paper.getComponent<PaperFoldImage>();
    // Either way the sheet is drawn here while its pieces are still in their old places; after
    // fold that view is gone.
    if (picture)
        picture->takeFront(*cam, gameObject(), movers_);
    else
        cam->Render();
    ShowPaper();
    CanUpdate = false;
    Clock::hold(Clock::Hold::Fold);
    isFolding = true;
    // The enum's number is passed as it is, so its values must stay in step with the animation's
    // parameter.
    animation.SetInteger("Direction", static_cast<int>(side));
    fold(side);
    // The press that folded is spent: letting go of it fires no launcher.
    Input& in = runtime().input();
    if (in.pointerHeld() || in.pointerReleased()) in.usePointer(PointerUse::Fold);
    landedPicturePending_ = picture != nullptr;
}

void FoldingScript::lateUpdate() {
    // The flag is cleared first, so each fold takes one landed picture and other frames return at
    // once.
    if (!landedPicturePending_) return;
    landedPicturePending_ = false;
    if (auto* picture = Paper.get().getComponent<PaperFoldImage>())
        picture->takeLanded(*cam, gameObject(), movers_);
}

void FoldingScript::fold(FoldSide side) {
    const bool horizontal = side == FoldSide::RightHalf || side == FoldSide::LeftHalf;
    GameObject& sheet = gameObject();
    // Destroyed pieces stay in the list until the end of the frame; walk by index.
    for (std::size_t i = 0; i < sheet.childCount(); ++i) {
        GameObject& piece = sheet.child(i);
        const bool counter = piece.compareTag("FoldCounter");
        // Each counter on the sheet counts down on every fold, whether or not its piece lies on
        // the folded half, so this comes before the movesOn test.
        if (counter) {
            if (auto* c = piece.getComponentInChildren<GroundFoldingCounter>(true)) c->DownCounter();
        }
        Transform& t = piece.transform();
        Vec3 p = t.localPosition();
        if (!movesOn(side, p)) continue;
        if (horizontal)
            p.x = -p.x;
        else
            p.y = -p.y;
        t.setLocalPosition(p);
        if (counter) {
            // A counter piece is mirrored in scale as well as in place: at x = 2 with scale 1 it
            // lands at x = -2 with scale -1, and folding the left half brings both back. Other
            // pieces keep their scale.
            Vec3 s = t.localScale();
            if (horizontal)
                s.x = -s.x;
            else
                s.y = -s.y;
            t.setLocalScale(s);
        }
    }
}

CREASE_COMPONENT(FoldingScript, "FoldingScript");

}  // namespace crease
