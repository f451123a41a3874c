#include <gtest/gtest.h>

#include <cmath>

#include "mechanisms/mechanism_fixture.hpp"
#include "mechanisms/parabola.hpp"
#include "mechanisms/slime_launch.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/presentation/line_renderer.hpp"

namespace crease::test {
namespace {

// A launcher at the origin without gravity on its slime, and a wall whose left face is at x = 1.2.
class LauncherTest : public MechanismTest {
protected:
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
    build();
    hold({3, 0});
    frames(1);
    ASSERT_EQ(line().positionCount(), 4);
    // The launched slime's circle of 0.25 touches the wall's face with its centre at x = 0.95.
    const Vec3 p1 = line().getPosition(1);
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
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(line().getPosition(i).y, static_cast<float>(i), 1e-3f);
}

TEST_F(LauncherTest, OneSegmentIsTheLauncherAlone) {
    build(1);
    hold({3, 0});
    frames(1);
    ASSERT_EQ(line().positionCount(), 1);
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
    EXPECT_NEAR(SlimeLaunch::slimeTime, 3 / 60.0f, 1e-5f);
    release();
    frames(1);
    EXPECT_FALSE(preview.activeSelf());
    EXPECT_EQ(SlimeLaunch::slimeTime, 0.0f) << "a short tap leaves the fold free";
    GameObject* slime = runtime->activeScene().find("/Launched Slime");
    ASSERT_NE(slime, nullptr) << "the copy is detached from the launcher";
    const auto& body = slime->requireComponent<Rigidbody2D>();
    EXPECT_NEAR(body.velocity().x, -5 / std::sqrt(2.0f), 0.05f);
    EXPECT_NEAR(body.velocity().y, 5 / std::sqrt(2.0f), 0.05f);
    EXPECT_EQ(body.gravityScale(), 0.0f);
}

TEST_F(LauncherTest, TwoLaunchersDoubleTheHoldTimer) {
    build(4, R"(, {"name": "Second", "position": [-3, 0], "template": "templates/mechanisms/launcher.json"})");
    hold({0, 2});
    frames(6);
    EXPECT_NEAR(SlimeLaunch::slimeTime, 2 * 6 / 60.0f, 1e-5f);
}

TEST_F(LauncherTest, AReleaseWithoutAHoldLaunchesAStillSlime) {
    build();
    input->script = [](Input& in, long frame) {
        if (frame == 0) in.pressPointer();
        if (frame == 1) in.releasePointer();
    };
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
    steps(30);
    EXPECT_EQ(runtime->activeScene().find("/Launched Slime"), nullptr);
    GameObject* splash = runtime->activeScene().find("/Splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_NEAR(splash->transform().position().x, 0.95f, 0.15f) << "where the slime touched the wall";
}

}  // namespace
}  // namespace crease::test
