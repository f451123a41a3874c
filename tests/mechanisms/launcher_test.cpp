/*
 * Tests the launcher twice over: in a bare scene with one wall, where the preview's points can be
 * worked out by hand, and in a shipped stage played through queued pointer input. Holding the
 * pointer aims and draws the preview, and releasing it launches a slime that bursts into a splash.
 * The tests read the line's points, the collider hit, the hold timer shared by all launchers, and
 * the objects left at the root of the scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "core/folding_script.hpp"
#include "core/time_manager.hpp"
#include "mechanisms/mechanism_fixture.hpp"
#include "support/control_point.hpp"
#include "support/manual_input.hpp"
#include "mechanisms/parabola.hpp"
#include "mechanisms/slime_launch.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/render/line_renderer.hpp"

namespace crease::test {
namespace {

// A launcher at the origin without gravity on its slime, and a wall whose left face is at x = 1.2.
class LauncherTest : public MechanismTest {
protected:
    // Further objects are pasted behind the wall, so the text must begin with a comma. The
    // preview's numbers can be set only after the load, when the preview exists.
    void build(int segments = 4, const char* extra = "") {
        std::string objects = R"([
          {"name": "Launcher", "template": "templates/mechanisms/launcher.json",
           "components": [{"type": "SlimeLaunch", "Force": 5, "SlimeGravity": 0}]},
          {"name": "Wall", "position": [1.7, 0], "components": [{"type": "BoxCollider", "size": [1, 6]}]})" +
                              std::string(extra) + "]";
        scene(objects.c_str());
        parabola().segmentCount = segments;
        parabola().segmentScale = 1;
    }
    Parabola& parabola() { return get<Parabola>("/Launcher/Preview"); }
    LineRenderer& line() { return get<LineRenderer>("/Launcher/Preview"); }
    // The screen point is worked out once, here, so build() has to come first. The script stays in
    // place until another replaces it, so the hold lasts for any number of frames.
    void hold(Vec2 world) {
        input->script = [p = screen(world)](Input& in, long) {
            in.movePointer(p);
            in.pressPointer();
        };
    }
    void release() {
        input->script = [](Input& in, long) { in.releasePointer(); };
    }
};

TEST_F(LauncherTest, PreviewStopsAtTheWallAndBouncesBack) {
    // The slime flies through trigger areas such as stars, and so does its preview.
    build(
        4,
        R"(, {"name": "Star", "position": [0.6, 0], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.2, 6]}]})");
    hold({3, 0});
    frames(1);
    ASSERT_EQ(line().positionCount(), 4);
    // The launched slime's circle of 0.25 touches the wall's face with its centre at x = 0.95.
    const Vec3 p1 = line().getPosition(1);
    // The wall's face at 1.2 less the radius of 0.25. Had the star counted, with its near face at
    // 0.5, the path would have stopped at about 0.25.
    EXPECT_NEAR(p1.x, 0.95f, 0.01f);
    EXPECT_NEAR(p1.y, 0.0f, 1e-4f);
    // Reflected: v = (-5, 9.81 * 0.3 / 5), segment time 1 / |v|.
    const float vy = 9.81f * (1 - (p1.x - 0.0f)) / 5;
    const float len = std::sqrt(25 + vy * vy);
    const Vec3 p2 = line().getPosition(2);
    EXPECT_NEAR(p2.x, p1.x - 5 / len, 0.01f);
    EXPECT_NEAR(p2.y, vy / len, 0.01f);
    EXPECT_LT(line().getPosition(3).x, p2.x) << "the path carries on away from the wall";
    EXPECT_TRUE(parabola().hitObject().refersTo(&get<Collider>("/Wall")));

    hold({0, 3});
    frames(1);
    EXPECT_FALSE(parabola().hitObject().alive()) << "a path that touches nothing clears the hit";
    // Straight up with no gravity on the slime, each segment of length 1 ends one unit higher.
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(line().getPosition(i).y, static_cast<float>(i), 1e-3f);
}

TEST_F(LauncherTest, NoSegmentRunsFarPastItsLengthAtASlowApex) {
    build(20);
    auto& launcher = get<SlimeLaunch>("/Launcher");
    launcher.SlimeGravity = 1;
    // Near the top of the path the slime hardly moves, so a segment timed by length over speed
    // could become very long. The forces bring that top to different places: straight up under a
    // gravity of 9.81, 4.43 rises 4.43 * 4.43 / 19.62, about one segment, and 3.13 about half of
    // one.
    for (float force : {0.5f, 2.0f, 3.13f, 4.43f, 7.0f}) {
        for (Vec2 aim : {Vec2{0, 3}, Vec2{-0.2f, 3}}) {
            SCOPED_TRACE("force " + std::to_string(force) + ", aim x " + std::to_string(aim.x));
            launcher.Force = force;
            hold(aim);
            frames(1);
            ASSERT_EQ(line().positionCount(), 20);
            for (int i = 1; i < 20; ++i) {
                const float length = (line().getPosition(i) - line().getPosition(i - 1)).length();
                // Half a segment of excess is allowed, as gravity still changes the speed within a
                // segment.
                EXPECT_LE(length, 1.5f * parabola().segmentScale + 1e-3f) << "segment " << i;
            }
        }
    }
}

TEST_F(LauncherTest, OneSegmentIsTheLauncherAlone) {
    build(1);
    hold({3, 0});
    frames(1);
    ASSERT_EQ(line().positionCount(), 1);
    // The first point is the launcher's own position, so nothing is swept and nothing can be hit.
    EXPECT_EQ(line().getPosition(0), (Vec3{0, 0, 0}));
    EXPECT_FALSE(parabola().hitObject().alive());
}

TEST_F(LauncherTest, PreviewShowsOnlyWhileHeldAndAReleaseLaunchesTowardsTheLastAim) {
    build();
    GameObject& preview = find("/Launcher/Preview");
    frames(1);
    EXPECT_FALSE(preview.activeSelf());
    hold({-1, 1});
    frames(3);
    EXPECT_TRUE(preview.activeSelf());
    // Each held frame adds its own length to the timer, here three sixtieths of a second.
    EXPECT_NEAR(SlimeLaunch::slimeTime, 3 / 60.0f, 1e-5f);
    release();
    frames(1);
    EXPECT_FALSE(preview.activeSelf());
    EXPECT_EQ(SlimeLaunch::slimeTime, 0.0f) << "a short tap leaves the fold free";
    GameObject* slime = runtime->activeScene().find("/Launched Slime");
    ASSERT_NE(slime, nullptr) << "the copy is detached from the launcher";
    const auto& body = slime->requireComponent<Rigidbody2D>();
    // The aim sets only the direction: (-1, 1) is brought to length 1 and multiplied by the force
    // of 5, about 3.54 on each axis.
    EXPECT_NEAR(body.velocity().x, -5 / std::sqrt(2.0f), 0.05f);
    EXPECT_NEAR(body.velocity().y, 5 / std::sqrt(2.0f), 0.05f);
    EXPECT_EQ(body.gravityScale(), 0.0f);
}

TEST_F(LauncherTest, TwoLaunchersDoubleTheHoldTimer) {
    build(4,
          R"(, {"name": "Second", "position": [-3, 0], "template": "templates/mechanisms/launcher.json"})");
    hold({0, 2});
    frames(6);
    // The timer is shared and each launcher adds to it, so six frames give 0.2 s instead of 0.1.
    EXPECT_NEAR(SlimeLaunch::slimeTime, 2 * 6 / 60.0f, 1e-5f);
}

TEST_F(LauncherTest, AReleaseWithoutAHoldLaunchesAStillSlime) {
    build();
    input->script = [](Input& in, long frame) {
        if (frame == 0) in.pressPointer();
        if (frame == 1) in.releasePointer();
    };
    // The press falls in a frame in which the launcher may not shoot, so no aim is taken. The
    // release comes once it may again, and the slime leaves with no velocity.
    get<SlimeLaunch>("/Launcher").canShoot = false;
    frames(1);
    get<SlimeLaunch>("/Launcher").canShoot = true;
    frames(1);
    GameObject* slime = runtime->activeScene().find("/Launched Slime");
    ASSERT_NE(slime, nullptr);
    EXPECT_EQ(slime->requireComponent<Rigidbody2D>().velocity(), (Vec2{0, 0}));
}

TEST_F(LauncherTest, LaunchedSlimeBurstsOnTheWallLeavingItsSplash) {
    build();
    hold({3, 0});
    frames(1);
    release();
    frames(1);
    input->script = {};
    // At 5 units a second the wall is reached in about 0.2 s; 30 steps of 0.02 s leave ample time.
    // One step covers 0.1, hence the loose tolerance on the splash below.
    steps(30);
    EXPECT_EQ(runtime->activeScene().find("/Launched Slime"), nullptr);
    GameObject* splash = runtime->activeScene().find("/Splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_NEAR(splash->transform().position().x, 0.95f, 0.15f) << "where the slime touched the wall";
}

// A shipped stage with a launcher, played through the game's own input path.
class LauncherInAStage : public RuntimeFixture {
protected:
    LauncherInAStage()
        : RuntimeFixture(CREASE_SOURCE_ASSETS,
                         {{"MainMenu", "scenes/MainMenu.json"}, {"Stage", "scenes/Stage2-1.json"}}) {}
    void SetUp() override {
        RuntimeFixture::SetUp();
        installPhysics(*runtime);
        installPresentation(*runtime, PresentationBackend::Headless);
        auto in = std::make_unique<ManualInput>();
        // The runtime takes ownership of the input; this plain pointer is valid only as long as
        // the runtime keeps that source.
        input = in.get();
        runtime->setInputSource(std::move(in));
        fresh();
    }
    // Loading replaces all objects of the stage, so the launcher has to be looked up again each
    // time. An older pointer must not be used after this.
    void fresh() {
        runtime->loadScene("Stage");
        frames(2);
        launcher = runtime->activeScene().find("/Sheet/Launcher");
        ASSERT_NE(launcher, nullptr);
    }
    GameObject& find(const char* path) {
        GameObject* o = runtime->activeScene().find(path);
        if (o == nullptr) throw std::runtime_error(std::string("no ") + path);
        return *o;
    }
    Parabola& preview() { return launcher->findChild("Preview")->requireComponent<Parabola>(); }
    Vec2 screenOf(Vec2 world) {
        const Vec3 p = Camera::requireMain().worldToScreenPoint({world.x, world.y, 0});
        return {p.x, p.y};
    }
    // Queues one action and runs the frame that plays it. The pointer stays down until release(),
    // so frames run in between belong to the same hold.
    void press(Vec2 at) {
        input->then([at](Input& in) {
            in.movePointer(at);
            in.pressPointer();
        });
        frames(1);
    }
    void release() {
        input->then([](Input& in) { in.releasePointer(); });
        frames(1);
    }
    // Slimes in flight and the splashes of those that burst.
    int launched() const {
        // A slime about to be destroyed is left out, or it would count together with the splash it
        // leaves.
        int n = 0;
        for (const auto& root : runtime->activeScene().roots())
            n += (root->name() == "Launched Slime" && !root->pendingDestroy()) || root->name() == "Splash";
        return n;
    }

    ManualInput* input = nullptr;
    GameObject* launcher = nullptr;
};

TEST_F(LauncherInAStage, TheSlimeBurstsWhereThePreviewFirstTouches) {
    const float radius = 0.25f;  // the launched slime's circle
    int touched = 0;
    for (int degrees = -180; degrees < 180; degrees += 30) {
        SCOPED_TRACE("aim at " + std::to_string(degrees) + " degrees");
        // A new stage for each aim, so that no splash or slime from the one before is found.
        fresh();
        const Vec2 from = launcher->transform().position().xy();
        const float rad = static_cast<float>(degrees) * kDegToRad;
        press(screenOf(from + Vec2{std::cos(rad), std::sin(rad)} * 3));
        // The shortest path that touches something ends where the preview first touches.
        Parabola& path = preview();
        const std::int32_t count = path.segmentCount;
        std::optional<Vec2> first;
        // The preview is cut to two points, then three and so on. The first length that reports a
        // hit has its last point, number n - 1, at the place of contact; a longer path would
        // already have bounced on from there.
        for (std::int32_t n = 2; n <= count && !first; ++n) {
            path.segmentCount = n;
            path.simulatePath();
            if (path.hitObject().alive())
                first = path.gameObject().requireComponent<LineRenderer>().getPosition(n - 1).xy();
        }
        // Put back before the launch, so the stage runs on with its own preview length.
        path.segmentCount = count;
        release();
        // An aim that touches nothing within the preview's length has no point to compare.
        if (!first) continue;
        ++touched;
        GameObject* splash = nullptr;
        for (int f = 0; f < 240 && splash == nullptr; ++f) {
            frames(1);
            splash = runtime->activeScene().find("/Splash");
        }
        ASSERT_NE(splash, nullptr) << "the preview touched at " << first->x << ", " << first->y;
        const Vec2 burst = splash->transform().position().xy();
        EXPECT_LE((burst - *first).length(), radius)
            << "burst at " << burst.x << ", " << burst.y << "; preview touched at " << first->x << ", "
            << first->y;
    }
    // At least four of the twelve aims must touch something, or the loop would have compared too
    // little.
    EXPECT_GE(touched, 4);
    EXPECT_EQ(Log::errorCount(), 0) << (logLines.empty() ? "" : logLines[0]);
}

TEST_F(LauncherInAStage, AReleaseLaunchesOnlyAPressUsedForNothingElse) {
    const Vec2 onTheSheet{640, 520};
    struct Case {
        const char* name;
        std::function<void()> play;
        int launches;
    };
    const Case cases[] = {
        {"a drag that folds",
         [&] {
             press(onTheSheet);
             // 150 pixels to the left with the pointer still down is enough to start a fold, which
             // uses up the press.
             input->then([&](Input& in) { in.movePointer(onTheSheet - Vec2{150, 0}); });
             frames(1);
             EXPECT_TRUE(FoldingScript::isFolding);
             release();
         },
         0},
        {"a tap on the sheet",
         [&] {
             press(onTheSheet);
             release();
         },
         1},
        {"a tap on the pause button",
         [&] {
             // Both taps land on buttons, one to pause and one to resume. Neither may launch, even
             // though the game is running again at the end.
             press(controlPoint(find("/Stage/HUD/Pause Button")));
             release();
             EXPECT_TRUE(TimeManager::paused);
             press(controlPoint(find("/Stage/HUD/Pause Panel/Card/Resume")));
             release();
             EXPECT_FALSE(TimeManager::paused);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        c.play();
        // One more frame before counting, so a slime launched by the last release is in the scene.
        frames(1);
        EXPECT_EQ(launched(), c.launches);
    }
}

}  // namespace
}  // namespace crease::test
