#include "core/folding_script.hpp"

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
    return GoalScript::cleared || TimeManager::paused || !(SlimeLaunchState::slimeTime < 0.15f);
}

// A press that lifts the slime with a picking mole moves the slime, not the sheet.
bool pressLiftsSlime(const Input& in) {
    return (in.pointerHeld() || in.pointerReleased()) && in.pointerUsedFor(PointerUse::Pick);
}

// Whether a piece at this local position moves on a fold of this side; one on the line stays.
bool movesOn(int side, Vec3 p) {
    return (side == 1 && p.x > 0) || (side == -1 && p.x < 0) || (side == 2 && p.y > 0) || (side == -2 && p.y < 0);
}

}  // namespace

int foldSideOf(SwipeDirection direction) {
    switch (direction) {
        case SwipeDirection::Up: return -2;
        case SwipeDirection::Down: return 2;
        case SwipeDirection::Left: return 1;
        case SwipeDirection::Right: return -1;
    }
    return 0;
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

void FoldingScript::onDestroy() { swipe_.reset(); }

void FoldingScript::start() {
    CanUpdate = true;
    GameObject* fx = runtime().findWithTag("PaperFX");
    GameObject* paper = fx ? fx->findChild("MaskImage") : nullptr;
    if (paper == nullptr) throw MissingComponent("no object tagged \"PaperFX\" with a child \"MaskImage\"");
    Paper = paper;
    GameObject* camera = runtime().findWithTag("RenderTextureCamera");
    if (camera == nullptr) throw MissingComponent("no object tagged \"RenderTextureCamera\"");
    cam = &camera->requireComponent<Camera>();
}

void FoldingScript::update() {
    const Input& in = runtime().input();
    if (in.pointerPressed()) {
        Vec2 p = in.pointerPosition();
        MouseStartPosition = {p.x, p.y, 0};
    }
    if (foldInputBlocked()) return;
    int side = 0;
    if (in.pointerHeld()) {
        if (pressLiftsSlime(in)) return;
        const Vec2 p = in.pointerPosition();
        const float dx = p.x - MouseStartPosition.x, dy = p.y - MouseStartPosition.y, d = actionDistance;
        if (dx < -d) side = 1;
        else if (dx > d) side = -1;
        else if (dy < -d) side = 2;
        else if (dy > d) side = -2;
    } else if (in.buttonPressed("Left")) {
        side = 1;
    } else if (in.buttonPressed("Right")) {
        side = -1;
    } else if (in.buttonPressed("Up")) {
        side = -2;
    } else if (in.buttonPressed("Down")) {
        side = 2;
    }
    if (side != 0) SetDirectionFold(side);
}

void FoldingScript::onSwipe(SwipeData data) {
    if (foldInputBlocked() || pressLiftsSlime(runtime().input())) return;
    SetDirectionFold(foldSideOf(data.Direction));
}

void FoldingScript::ShowPaper() { Paper->setActive(true); }

void FoldingScript::SetDirectionFold(int side) {
    if (!CanUpdate) return;
    if (side != 1 && side != -1 && side != 2 && side != -2)
        throw std::invalid_argument("fold side " + std::to_string(side) + " is not 1, -1, 2 or -2");
    GameObject& paper = Paper.get();
    Animator& animation = paper.requireComponent<Animator>();
    movers_.clear();
    for (const auto& piece : gameObject().children())
        if (movesOn(side, piece->transform().localPosition())) movers_.emplace_back(piece.get());
    PaperFoldImage* picture = paper.getComponent<PaperFoldImage>();
    if (picture) picture->takeFront(*cam, gameObject(), movers_);
    else cam->Render();
    ShowPaper();
    CanUpdate = false;
    Clock::hold(Clock::Hold::Fold);
    isFolding = true;
    animation.SetInteger("Direction", side);
    fold(side);
    // The press that folded is spent: letting go of it fires no launcher.
    Input& in = runtime().input();
    if (in.pointerHeld() || in.pointerReleased()) in.usePointer(PointerUse::Fold);
    landedPicturePending_ = picture != nullptr;
}

void FoldingScript::lateUpdate() {
    if (!landedPicturePending_) return;
    landedPicturePending_ = false;
    if (auto* picture = Paper.get().getComponent<PaperFoldImage>()) picture->takeLanded(*cam, gameObject(), movers_);
}

void FoldingScript::fold(int side) {
    const bool horizontal = side == 1 || side == -1;
    GameObject& sheet = gameObject();
    // Destroyed pieces stay in the list until the end of the frame; walk by index.
    for (std::size_t i = 0; i < sheet.childCount(); ++i) {
        GameObject& piece = sheet.child(i);
        const bool counter = piece.compareTag("FoldCounter");
        if (counter) {
            if (auto* c = piece.getComponentInChildren<GroundFoldingCounter>(true)) c->DownCounter();
        }
        Transform& t = piece.transform();
        Vec3 p = t.localPosition();
        if (!movesOn(side, p)) continue;
        if (horizontal) p.x = -p.x;
        else p.y = -p.y;
        t.setLocalPosition(p);
        if (counter) {
            Vec3 s = t.localScale();
            if (horizontal) s.x = -s.x;
            else s.y = -s.y;
            t.setLocalScale(s);
        }
    }
}

CREASE_COMPONENT(FoldingScript, "FoldingScript");

}  // namespace crease
