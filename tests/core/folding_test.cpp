#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/folding_script.hpp"
#include "core/goal_script.hpp"
#include "core/ground_folding_counter.hpp"
#include "core/paper_fold_image.hpp"
#include "core/pause_menu.hpp"
#include "core/swipe_drawer.hpp"
#include "platform/render/line_renderer.hpp"
#include "core/swipe_detector.hpp"
#include "core/time_manager.hpp"
#include "mechanisms/slime_launch.hpp"
#include "platform/physics/circle_collider.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/time/clock.hpp"
#include "platform/base/errors.hpp"
#include "platform/animation/animator.hpp"
#include "platform/text/label.hpp"
#include "platform/render/render_service.hpp"
#include "platform/objects/transform.hpp"
#include "stage_fixture.hpp"
#include "platform/objects/runtime.hpp"

namespace crease::test {
namespace {

class Folding : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        load("Fold");
        sheet = &find("/Sheet").requireComponent<FoldingScript>();
    }
    Vec2 at(const char* piece) {
        Vec3 p = find(piece).transform().localPosition();
        return {p.x, p.y};
    }
    // Lets the paper animation run out on real time.
    void finishFold() { frames(40); }
    GameObject& paper() { return find("/Stage/PaperFX/MaskImage"); }

    FoldingScript* sheet = nullptr;
};

TEST_F(Folding, EachSideMirrorsThePiecesOfItsHalf) {
    struct Case {
        int side;
        Vec2 a, b, onVertical, onHorizontal;
    };
    const Case cases[] = {
        {1, {-3, 2}, {-3, 2}, {0, 1}, {-2, 0}},
        {-1, {3, 2}, {3, 2}, {0, 1}, {2, 0}},
        {2, {3, -2}, {-3, -2}, {0, -1}, {2, 0}},
        {-2, {3, 2}, {-3, 2}, {0, 1}, {2, 0}},
    };
    for (const Case& c : cases) {
        runtime->loadScene("Fold");
        frames(2);  // loaded at the end of the first, started in the second
        sheet = &find("/Sheet").requireComponent<FoldingScript>();
        sheet->SetDirectionFold(static_cast<FoldSide>(c.side));
        EXPECT_EQ(at("/Sheet/A"), c.a) << c.side;
        EXPECT_EQ(at("/Sheet/B"), c.b) << c.side;
        EXPECT_EQ(at("/Sheet/OnVertical"), c.onVertical) << c.side;
        EXPECT_EQ(at("/Sheet/OnHorizontal"), c.onHorizontal) << c.side;
        finishFold();
    }
    EXPECT_EQ(Log::errorCount(), 0) << (logLines.empty() ? "" : logLines[0]);
}

TEST_F(Folding, AFoldFreezesTheGameUntilThePaperAnimationEnds) {
    sheet->SetDirectionFold(FoldSide::RightHalf);
    EXPECT_FALSE(FoldingScript::CanUpdate);
    EXPECT_TRUE(FoldingScript::isFolding);
    EXPECT_EQ(Clock::timeScale(), 0);
    EXPECT_TRUE(paper().activeSelf());
    sheet->SetDirectionFold(FoldSide::LeftHalf);  // refused while folding
    EXPECT_EQ(at("/Sheet/B"), (Vec2{-3, 2}));
    // The picture turns over on real time, although the game clock stands still.
    auto& picture = paper().requireComponent<PaperFoldImage>();
    frames(2);
    const float early = picture.progress();
    frames(18);
    EXPECT_TRUE(FoldingScript::isFolding);
    EXPECT_EQ(picture.side(), 1);
    EXPECT_GT(picture.progress(), early);
    EXPECT_LT(picture.progress(), 1);
    finishFold();
    EXPECT_TRUE(FoldingScript::CanUpdate);
    EXPECT_FALSE(FoldingScript::isFolding);
    EXPECT_EQ(Clock::timeScale(), 1);
    EXPECT_FALSE(paper().activeSelf());
    // The same side again moves nothing: no piece is left on the right half.
    sheet->SetDirectionFold(FoldSide::RightHalf);
    EXPECT_EQ(at("/Sheet/A"), (Vec2{-3, 2}));
    finishFold();
    sheet->SetDirectionFold(FoldSide::LeftHalf);  // gathers everything on the right half
    EXPECT_EQ(at("/Sheet/A"), (Vec2{3, 2}));
    EXPECT_EQ(at("/Sheet/B"), (Vec2{3, 2}));
}

TEST_F(Folding, CounterPiecesCountEveryFoldMirrorAndVanish) {
    GameObject& counter = find("/Sheet/Counter");
    Ref<GameObject> counterRef = counter;
    auto& label = find("/Sheet/Counter/Counter").requireComponent<Label>();
    EXPECT_EQ(label.text(), "2");
    sheet->SetDirectionFold(FoldSide::LowerHalf);  // does not move it, still counts
    EXPECT_EQ(label.text(), "1");
    EXPECT_EQ(counter.transform().localScale().y, 1);
    finishFold();
    sheet->SetDirectionFold(FoldSide::RightHalf);
    EXPECT_EQ(label.text(), "0");
    EXPECT_EQ(counter.transform().localScale().x, -1);
    frames(1);
    EXPECT_FALSE(counterRef.alive());
}

TEST_F(Folding, NumberUnderAMirroredCounterStaysReadable) {
    sheet->SetDirectionFold(FoldSide::RightHalf);
    frames(1);
    const GameObject& number = find("/Sheet/Counter/Counter");
    EXPECT_GT(number.transform().lossyScale().x, 0);
}

TEST_F(Folding, DragsAndButtonsFoldUnlessTheStageForbidsIt) {
    auto drag = [&](Vec2 to) {
        input->then([](Input& in) {
            in.movePointer({600, 300});
            in.pressPointer();
        });
        frames(1);
        input->then([to](Input& in) { in.movePointer(to); });
        frames(1);
        input->then([](Input& in) { in.releasePointer(); });
        frames(1);
    };
    drag({600 - 100, 300});  // exactly the distance: no fold
    EXPECT_TRUE(FoldingScript::CanUpdate);
    drag({600 - 101, 300});
    EXPECT_FALSE(FoldingScript::CanUpdate);
    EXPECT_EQ(at("/Sheet/A"), (Vec2{-3, 2}));
    finishFold();

    // Buttons are ignored while the pointer is held.
    input->then([](Input& in) {
        in.pressPointer();
        in.pressButton("Down");
    });
    frames(1);
    EXPECT_TRUE(FoldingScript::CanUpdate);
    input->then([](Input& in) {
        in.releasePointer();
        in.releaseButton("Down");
    });
    frames(1);

    struct Block {
        const char* why;
        std::function<void()> set, clear;
    };
    const Block blocks[] = {
        {"cleared", [] { GoalScript::cleared = true; }, [] { GoalScript::cleared = false; }},
        {"paused", [] { TimeManager::paused = true; }, [] { TimeManager::paused = false; }},
        {"launcher held", [] { SlimeLaunch::slimeTime = 0.15f; }, [] { SlimeLaunch::slimeTime = 0; }},
    };
    for (const Block& b : blocks) {
        b.set();
        input->then([](Input& in) { in.pressButton("Down"); });
        frames(1);
        input->then([](Input& in) { in.releaseButton("Down"); });
        SwipeDetector::OnSwipe.raise({{0, 0}, {0, 100}, SwipeDirection::Down});
        EXPECT_TRUE(FoldingScript::CanUpdate) << b.why;
        drag({600, 300 + 150});
        EXPECT_TRUE(FoldingScript::CanUpdate) << b.why;
        b.clear();
    }
}

TEST_F(Folding, APressHeldThroughAReloadDoesNotFoldTheNewStage) {
    input->then([](Input& in) {
        in.movePointer({900, 400});
        in.pressPointer();
    });
    frames(1);
    load("Fold");  // "r" while the pointer is down
    for (int i = 0; i < 60; ++i) {
        frames(1);
        ASSERT_TRUE(FoldingScript::CanUpdate) << "folded on its own at frame " << i;
    }
    input->then([](Input& in) { in.releasePointer(); });
    frames(1);
    input->then([](Input& in) { in.pressPointer(); });
    frames(1);
    input->then([](Input& in) { in.movePointer({700, 400}); });
    frames(1);
    EXPECT_FALSE(FoldingScript::CanUpdate) << "a press that begins in the stage folds it";
}

TEST_F(Folding, ADragThatLiftsTheSlimeWithAPickingMoleDoesNotFold) {
    runtime->instantiate(runtime->content().loadTemplate("templates/mechanisms/picking_mole.json"));
    GameObject& slime = object("Slime");
    slime.setTag("Player");
    slime.addComponent<Rigidbody2D>().setGravityScale(0);
    slime.addComponent<CircleCollider>().setRadius(0.3f);
    frames(2);
    const Vec2 centre{640, 360};  // the world's origin, where the mole and the slime are
    auto drag = [&](bool swipeToo) {
        input->then([centre](Input& in) {
            in.movePointer(centre);
            in.pressPointer();
        });
        frames(1);
        input->then([centre](Input& in) { in.movePointer(centre - Vec2{150, 0}); });
        frames(3);
        if (swipeToo) SwipeDetector::OnSwipe.raise({centre, centre - Vec2{150, 0}, SwipeDirection::Left});
        input->then([](Input& in) { in.releasePointer(); });
        frames(1);
    };
    drag(true);
    EXPECT_TRUE(FoldingScript::CanUpdate);
    EXPECT_EQ(at("/Sheet/A"), (Vec2{3, 2}));
    EXPECT_LT(slime.requireComponent<Rigidbody2D>().position().x, 0) << "the slime follows the pointer";

    // Out of the mole's reach the same drag folds.
    slime.transform().setPosition({30, 0, 0});
    frames(60);
    drag(false);
    EXPECT_FALSE(FoldingScript::CanUpdate);
    EXPECT_EQ(at("/Sheet/A"), (Vec2{-3, 2}));
}

TEST_F(Folding, PressDuringPauseStillRecordsTheStartAndSwipeButtonIgnoresTheChecks) {
    TimeManager::paused = true;
    input->then([](Input& in) {
        in.movePointer({321, 123});
        in.pressPointer();
    });
    frames(1);
    EXPECT_EQ(sheet->MouseStartPosition, (Vec3{321, 123, 0}));
    find("/Helper").setActive(true);
    SwipeDetector::OnSwipe.raise({{0, 0}, {-100, 0}, SwipeDirection::Left});
    EXPECT_FALSE(FoldingScript::CanUpdate);
    EXPECT_EQ(at("/Sheet/A"), (Vec2{-3, 2}));
}

TEST_F(Folding, TheFoldNeedsThePaperAndItsCameraAndAKnownSide) {
    find("/Stage/PaperFX").setTag("Untagged");
    auto& lonely = object("Second Sheet").addComponent<FoldingScript>();
    logLines.clear();
    frames(1);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], ::testing::HasSubstr("PaperFX"));
    EXPECT_THROW(lonely.SetDirectionFold(FoldSide::RightHalf), MissingReference);
    EXPECT_THROW(sheet->SetDirectionFold(static_cast<FoldSide>(5)), std::invalid_argument);
    EXPECT_TRUE(FoldingScript::CanUpdate);
    EXPECT_EQ(Clock::timeScale(), 1);
}

TEST_F(Folding, SwipeDrawerShowsTheLatestSwipeInTheWorldUntilItIsGone) {
    GameObject& o = object("Drawer");
    auto& line = o.addComponent<LineRenderer>();
    o.addComponent<SwipeDrawer>();
    // 72 screen pixels make one world unit; the screen's centre is the world's origin.
    SwipeDetector::OnSwipe.raise({{712, 360 + 144}, {640, 360}, SwipeDirection::Up});
    ASSERT_EQ(line.positionCount(), 2);
    EXPECT_NEAR(line.getPosition(0).x, 1, 1e-4);
    EXPECT_NEAR(line.getPosition(0).y, 2, 1e-4);
    EXPECT_NEAR(line.getPosition(1).x, 0, 1e-4);
    const std::size_t handlers = SwipeDetector::OnSwipe.size();
    o.destroy();
    frames(1);
    EXPECT_EQ(SwipeDetector::OnSwipe.size(), handlers - 1);
    SwipeDetector::OnSwipe.raise({{0, 0}, {0, 100}, SwipeDirection::Up});
    EXPECT_EQ(Log::errorCount(), 0);
}

TEST_F(Folding, EscapeOpensAndClosesThePausePanel) {
    GameObject& panel = find("/Stage/HUD/Pause Panel");
    auto escape = [&] {
        input->then([](Input& in) { in.pressKey("escape"); });
        frames(1);
        input->then([](Input& in) { in.releaseKey("escape"); });
        frames(1);
    };
    escape();
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(TimeManager::paused);
    EXPECT_EQ(Clock::timeScale(), 0);
    escape();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(TimeManager::paused);
    EXPECT_EQ(Clock::timeScale(), 1);
}

// The fold's picture against pictures of the stage itself. The stage is 1280 x 720 render
// units with the world's origin at the centre; one world unit is 72 of them.
class FoldPicture : public StageFixture {
protected:
    struct Shot {
        int width = 0, height = 0;
        std::vector<std::uint32_t> rgb;
        std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
    };

    void SetUp() override {
        StageFixture::SetUp();
        load("FoldPicture");
        frames(1);
    }
    static Shot shot() {
        RenderService& r = Runtime::current().requireService<RenderService>();
        r.drawFrame();
        Shot s{r.width(), r.height(), {}};
        s.rgb.reserve(static_cast<std::size_t>(s.width * s.height));
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const SDL_Color c = toSdl(r.pixel(x, y));
                s.rgb.push_back(static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 |
                                c.b);
            }
        return s;
    }
    static bool near(std::uint32_t a, std::uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)) > 16)
                return false;
        return true;
    }
    // Pixels of `a` with no pixel of `b` like them a pixel or less away (the software rasterizer
    // maps textures a pixel off here and there), leaving out those where `skip(x, y)` holds.
    template <class Skip>
    static int differences(const Shot& a, const Shot& b, Skip skip) {
        int n = 0;
        for (int y = 1; y + 1 < a.height; ++y)
            for (int x = 1; x + 1 < a.width; ++x) {
                if (skip(x, y) || near(a.at(x, y), b.at(x, y))) continue;
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx) found = near(a.at(x, y), b.at(x + dx, y + dy));
                if (!found) ++n;
            }
        return n;
    }
    static int differences(const Shot& a, const Shot& b) {
        return differences(a, b, [](int, int) { return false; });
    }
    static std::uint32_t colourAt(const Shot& s, Vec2 world) {
        return s.at(static_cast<int>(640 + world.x * 72), static_cast<int>(360 - world.y * 72));
    }
    Animator& animation() { return find("/Stage/PaperFX/MaskImage").requireComponent<Animator>(); }
    // Moves the paper animation to `seconds` into the fold.
    void turnTo(float seconds) { animation().advance(seconds - animation().stateTime()); }
};

// Start: the stage before the fold. Middle: the flap stands upright on the crease, and the
// rest shows the sheet with what stays on it, its ruled lines included. End: the stage after
// the fold; a turn that stops short leaves the landed pieces out. Also from a stage drawn long
// enough for its still pieces to join the cached layer, which the sheet's picture starts from.
TEST_F(FoldPicture, TurnsFromTheStageBeforeTheFoldToTheStageAfterIt) {
    for (const auto& [side, drawnBefore] :
         {std::pair{1, 0}, {-1, 0}, {2, 0}, {-2, 0}, {1, 12}, {-1, 12}, {2, 12}, {-2, 12}}) {
        SCOPED_TRACE(drawnBefore);
        runtime->loadScene("FoldPicture");
        frames(2);
        for (int i = 0; i < drawnBefore; ++i) {
            frames(1);
            Runtime::current().requireService<RenderService>().drawFrame();
        }
        std::vector<std::pair<GameObject*, Vec3>> pieces;
        for (const auto& piece : find("/Sheet").children())
            pieces.emplace_back(piece.get(), piece->transform().localPosition());
        const Shot before = shot();
        find("/Sheet").requireComponent<FoldingScript>().SetDirectionFold(static_cast<FoldSide>(side));
        frames(1, 0);  // the paper animation enters its fold and has not turned yet
        ASSERT_EQ(animation().currentStateName(), "Fold");
        const Shot start = shot();
        turnTo(0.25f);
        const Shot middle = shot();
        turnTo(0.4999f);
        const Shot end = shot();
        frames(40);
        ASSERT_FALSE(FoldingScript::isFolding);
        const Shot after = shot();
        for (auto& [piece, was] : pieces)
            if (!(piece->transform().localPosition() == was)) piece->setActive(false);
        const Shot stays = shot();

        const bool horizontal = side == 1 || side == -1;
        auto nearCrease = [&](int x, int y) {
            return horizontal ? std::abs(x - 640) < 120 : std::abs(y - 360) < 70;
        };
        EXPECT_EQ(differences(start, before), 0) << side;
        EXPECT_EQ(differences(middle, stays, nearCrease), 0) << side;
        EXPECT_EQ(differences(end, after), 0) << side;
        EXPECT_EQ(differences(after, end), 0) << side;
    }
}

// The side 1 fold of the fixture, by colour: the piece keeps its tip on its right, the ball
// (no piece) and the piece on the crease never leave their places.
TEST_F(FoldPicture, PiecesLandTheWayTheyFaceAndWhatStaysNeverTurns) {
    const Shot before = shot();
    const std::uint32_t red = colourAt(before, {3, 2}), blue = colourAt(before, {4.1f, 2}),
                        ball = colourAt(before, {4, -1}), green = colourAt(before, {0.6f, -1.5f}),
                        paper = colourAt(before, {-3, 2});
    find("/Sheet").requireComponent<FoldingScript>().SetDirectionFold(FoldSide::RightHalf);
    frames(1, 0);
    turnTo(0.25f);
    const Shot middle = shot();
    EXPECT_TRUE(near(colourAt(middle, {3, 2}), paper));
    EXPECT_TRUE(near(colourAt(middle, {4, -1}), ball));
    EXPECT_TRUE(near(colourAt(middle, {0.6f, -1.5f}), green));
    turnTo(0.4999f);
    const Shot end = shot();
    EXPECT_TRUE(near(colourAt(end, {-3, 2}), red));
    EXPECT_TRUE(near(colourAt(end, {-1.9f, 2}), blue));
    EXPECT_TRUE(near(colourAt(end, {-4.1f, 2}), paper));
    EXPECT_TRUE(near(colourAt(end, {4, -1}), ball));
    EXPECT_TRUE(near(colourAt(end, {0.6f, -1.5f}), green));
}

// A renderer of the stage that only counts how often it is drawn on the screen, not into the
// fold's pictures.
class DrawCounter : public Renderable {
public:
    void draw(RenderDevice& device, const View&) override {
        draws += SDL_GetRenderTarget(device.sdl()) == nullptr;
    }
    int draws = 0;
};

// The sheet's opaque picture over the whole screen hides the stage, which is then not drawn
// beneath it; faded, the stage shows through and is drawn. Before and after the fold it is.
TEST_F(FoldPicture, WhileTheSheetsPictureHidesTheScreenTheStageBeneathIsNotDrawn) {
    for (float alpha : {1.0f, 0.5f}) {
        runtime->loadScene("FoldPicture");
        frames(2);
        DrawCounter& counter = object("Counted").addComponent<DrawCounter>();
        auto drawsOver = [&](int n) {
            const int was = counter.draws;
            for (int i = 0; i < n; ++i) {
                frames(1);
                Runtime::current().requireService<RenderService>().drawFrame();
            }
            return counter.draws - was;
        };
        EXPECT_EQ(drawsOver(3), 3) << alpha;
        find("/Stage/PaperFX/MaskImage").requireComponent<PaperFoldImage>().color.a = alpha;
        find("/Sheet").requireComponent<FoldingScript>().SetDirectionFold(FoldSide::RightHalf);
        EXPECT_EQ(drawsOver(10), alpha < 1 ? 10 : 0) << alpha;
        ASSERT_TRUE(FoldingScript::isFolding);
        frames(40);
        ASSERT_FALSE(FoldingScript::isFolding);
        EXPECT_EQ(drawsOver(3), 3) << alpha;
    }
}

// A counter piece lands as the stage shows it: its number turned readable in its own update
// after the fold mirrored the piece, or gone when the fold took its last count.
TEST_F(FoldPicture, ACounterPieceLandsReadableOrNotAtAll) {
    for (int count : {4, 1}) {
        runtime->loadScene("Fold");
        frames(2);
        find("/Sheet/Counter/Counter").requireComponent<GroundFoldingCounter>().Counter = count;
        find("/Sheet").requireComponent<FoldingScript>().SetDirectionFold(FoldSide::RightHalf);
        frames(1, 0);
        turnTo(0.4999f);
        const Shot end = shot();
        frames(40);
        EXPECT_EQ(runtime->activeScene().find("/Sheet/Counter") != nullptr, count > 1);
        EXPECT_EQ(differences(end, shot()), 0) << count;
    }
}

}  // namespace
}  // namespace crease::test
