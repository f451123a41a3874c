/*
 * Checks physics through whole frames: how bodies fall and are pushed, which contact callbacks
 * each side receives, how colliders follow their transforms, what closest-point queries and circle
 * casts return, what effectors do and how components load from JSON. The test groups are aliases
 * of one fixture and differ in name alone. Most expected numbers follow from a step of 0.02 s,
 * gravity of -9.81 and the sizes of the shapes, so a change to any of these means working them out
 * again. Tests that loop over cases destroy their objects and run a frame before the next case
 * where leftovers would get in the way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/physics/physics_fixture.hpp"
#include "platform/base/log.hpp"
#include "platform/physics/edge_collider.hpp"
#include "platform/physics/platform_effector.hpp"
#include "platform/physics/polygon_collider.hpp"
#include "platform/physics/surface_effector.hpp"

namespace crease::test {
namespace {

using Falling = PhysicsTest;

TEST_F(Falling, BodyFallsUnderProjectGravityTimesItsScale) {
    struct Case {
        float scale;
    };
    for (Case c : {Case{1}, Case{2}, Case{0}, Case{-0.5f}}) {
        // x depends on the scale, so the check that gravity leaves x alone compares a different
        // value in each case.
        GameObject& b = ball("Ball" + std::to_string(c.scale), {10.0f * c.scale, 0});
        auto& rb = b.requireComponent<Rigidbody2D>();
        rb.setGravityScale(c.scale);
        frames(50);
        // Box2D integrates velocity first, so after n steps y = g k dt^2 n (n + 1) / 2.
        const float t = 50 * Clock::kPhysicsStep;
        EXPECT_NEAR(rb.velocity().y, -9.81f * c.scale * t, 1e-3f) << c.scale;
        // At scale 1 this is 9.81 * 0.0004 * 1275, a fall of about 5.003. The textbook g t^2 / 2
        // gives 4.905, which is outside the tolerance, so the step-by-step formula is needed.
        EXPECT_NEAR(b.transform().position().y, -9.81f * c.scale * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f)
            << c.scale;
        EXPECT_FLOAT_EQ(b.transform().position().x, 10.0f * c.scale);
        b.destroy();
        frames(1);
    }
}

TEST_F(Falling, KinematicBodyIgnoresGravityAndKeepsItsVelocity) {
    GameObject& b = ball("Ball", {0, 0});
    auto& rb = b.requireComponent<Rigidbody2D>();
    rb.setKinematic(true);
    rb.setVelocity({1, 0});
    rb.setAngularVelocity(90);
    // Fifty steps are one second, so the expected values equal the speeds: 1 unit and 90 degrees.
    frames(50);
    EXPECT_NEAR(b.transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.transform().position().y, 0.0f, 1e-6f);
    EXPECT_NEAR(b.transform().rotation(), 90.0f, 1e-3f);
    EXPECT_NEAR(rb.angularVelocity(), 90.0f, 1e-4f);
}

TEST_F(Falling, ForcesMovesAndMass) {
    GameObject& b = ball("Ball", {0, 0});
    auto& rb = b.requireComponent<Rigidbody2D>();
    rb.setGravityScale(0);
    rb.setMass(2);
    frames(1);
    // A force acts over the next step only: 1000 N on 2 kg for 0.02 s.
    rb.addForce({0, 1000});
    // The first step gives 1000 / 2 * 0.02 = 10. The second is there to show that the force is
    // gone; if it still acted, the speed would be 20.
    frames(2);
    EXPECT_NEAR(rb.velocity().y, 10.0f, 1e-4f);
    rb.addForce({-4, 0}, ForceMode::Impulse);
    // Read without running a frame: an impulse changes the velocity at once, here by -4 / 2 = -2.
    EXPECT_NEAR(rb.velocity().x, -2.0f, 1e-5f);

    rb.setVelocity({0, 0});
    rb.movePosition({3, 1});
    // Two moves are given before one step, and the later one wins: the body ends at (1, 1), not
    // (3, 1).
    rb.movePosition({1, 1});
    frames(1);
    EXPECT_NEAR(b.transform().position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.transform().position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-5f) << "a move leaves the velocity as it was";
}

TEST_F(Falling, ProjectFileSetsGravityAndRejectsBadValues) {
    auto dir = std::filesystem::temp_directory_path() / "crease_physics_settings";
    std::filesystem::create_directories(dir);
    // Opening the stream truncates the file, so each call replaces the previous settings. The
    // temporary closes at the end of the statement, before the file is read.
    auto write = [&](const char* text) { std::ofstream(dir / "project.json") << text; };

    // "title" is not a physics setting. It has to be passed over without an error, since the file
    // is shared with other readers.
    write(R"({"gravity": [1, -5], "physicsLayers": {"Ground": 8}, "title": "other services' key"})");
    PhysicsSettings s = readPhysicsSettings(dir);
    EXPECT_EQ(s.gravity, (Vec2{1, -5}));
    EXPECT_EQ(s.layers.at("Ground"), 8);

    struct Bad {
        const char* text;
        const char* mentions;
    };
    // In turn: too few numbers, a string in place of a vector, a layer number out of range, a
    // number in place of a boolean, and a document that is not an object. The last has no field to
    // blame, so the message has to name the file.
    for (Bad bad :
         {Bad{R"({"gravity": [0]})", "gravity"}, Bad{R"({"gravity": "down"})", "gravity"},
          Bad{R"({"physicsLayers": {"Ground": 40}})", "physicsLayers.Ground"},
          Bad{R"({"queriesHitTriggers": 1})", "queriesHitTriggers"}, Bad{"[1, 2]", "project.json"}}) {
        write(bad.text);
        try {
            readPhysicsSettings(dir);
            // Reached when nothing was thrown. ADD_FAILURE records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << bad.text << " was accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(bad.mentions), std::string::npos) << e.what();
        }
    }
    // The folder is removed before the last read, which therefore finds no file and falls back to
    // the defaults.
    std::filesystem::remove_all(dir);
    EXPECT_EQ(readPhysicsSettings(dir).gravity, (Vec2{0, -9.81f})) << "no file, default gravity";
}

using Contacts = PhysicsTest;

// A ball drops through a trigger zone onto the ground.
TEST_F(Contacts, TriggerAndCollisionCallbacksComeOnceEachToBothSides) {
    // The ground's top is at -5 + 0.5 = -4.5, so a ball of radius 0.5 comes to rest at y = -4. The
    // zone spans -0.5 to 0.5 and the ball starts with its lowest point at 2.5, clear of it, so the
    // enter event comes from the fall.
    GameObject& ground = staticBox("Ground", {0, -5}, {20, 1});
    GameObject& zone = staticBox("Zone", {0, 0}, {4, 1});
    zone.requireComponent<BoxCollider>().setTrigger(true);
    GameObject& b = ball("Ball", {0, 3});
    auto& ballLog = b.addComponent<ContactLog>();
    auto& zoneLog = zone.addComponent<ContactLog>();
    auto& groundLog = ground.addComponent<ContactLog>();

    frames(200);
    EXPECT_EQ(ballLog.events,
              (std::vector<std::string>{"triggerEnter:Zone", "triggerExit:Zone", "collisionEnter:Ground"}));
    EXPECT_EQ(zoneLog.events, (std::vector<std::string>{"triggerEnter:Ball", "triggerExit:Ball"}));
    EXPECT_EQ(groundLog.events, (std::vector<std::string>{"collisionEnter:Ball"}));
    EXPECT_NEAR(b.transform().position().y, -4.0f, 0.02f);
    // Delivered after the step: the transform already shows the step's result.
    ASSERT_EQ(ballLog.positions.size(), 3u);
    // Index 2 is the landing. A position from before the ball arrived would be higher up.
    EXPECT_LT(ballLog.positions[2].y, -3.9f);
    // One entry for three events, because trigger callbacks carry no normal.
    ASSERT_EQ(ballLog.normals.size(), 1u);
    EXPECT_NEAR(ballLog.normals[0].y, 1.0f, 1e-3f) << "normal points from the ground towards the ball";

    b.requireComponent<Rigidbody2D>().setVelocity({0, 8});
    // Three steps at a speed of about 8 lift the ball by roughly 0.46, enough to end the contact.
    frames(3);
    EXPECT_EQ(ballLog.events.back(), "collisionExit:Ground");
    EXPECT_EQ(groundLog.events.back(), "collisionExit:Ball");
}

TEST_F(Contacts, HandlersMayDestroySpawnAndMoveDuringDelivery) {
    staticBox("Ground", {0, -5}, {20, 1});
    GameObject& zone = staticBox("Zone", {0, 0}, {4, 1});
    zone.requireComponent<BoxCollider>().setTrigger(true);
    GameObject& b = ball("Ball", {0, 3});
    auto& log = b.addComponent<ContactLog>();
    Ref<GameObject> spawned;
    // Runs inside the callback, while contacts are being delivered. It captures locals by
    // reference, which is fine because the frames that call it run within this test.
    log.react = [&](const std::string& e) {
        if (e != "triggerEnter:Zone") return;
        zone.destroy();
        GameObject& s = ball("Spawned", {5, 0});
        spawned = s.ref();
        // Stopping the ball just after it enters keeps it inside the zone, so the exit event comes
        // from the zone's removal and not from falling out of it.
        b.requireComponent<Rigidbody2D>().setVelocity({0, 0});
    };
    frames(200);
    // Removing the zone while the ball is inside ends the overlap for the ball.
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"triggerEnter:Zone", "triggerExit:Zone", "collisionEnter:Ground"}));
    ASSERT_TRUE(spawned.alive());
    EXPECT_NEAR(spawned->transform().position().y, -4.0f, 0.02f) << "a body made in a handler simulates";
}

TEST_F(Contacts, ContactsWithADestroyedObjectEndForTheOtherSide) {
    GameObject& ground = staticBox("Ground", {0, -5}, {20, 1});
    // Placed exactly at its resting height, with its lowest point on the ground's top, so contact
    // begins within a few steps.
    GameObject& b = ball("Ball", {0, -4});
    auto& log = b.addComponent<ContactLog>();
    frames(5);
    ASSERT_EQ(log.events, (std::vector<std::string>{"collisionEnter:Ground"}));
    ground.destroy();
    // One frame is enough: the other side is told of the exit in the same frame that removes the
    // ground.
    frames(1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"collisionEnter:Ground", "collisionExit:Ground"}));
    // Twenty steps of free fall cover about 0.82, from -4 to near -4.8, so the check at -4.5 has
    // room to spare.
    frames(20);
    EXPECT_LT(b.transform().position().y, -4.5f) << "the ball falls once the ground is gone";
}

TEST_F(Contacts, OneWayPlatformLetsABodyThroughFromBelowAndHoldsItFromAbove) {
    GameObject& platform = staticBox("Platform", {0, 0}, {6, 0.5f});
    // The effector sits beside the collider, and this flag is what puts the collider under its
    // control.
    platform.requireComponent<BoxCollider>().setUsedByEffector(true);
    platform.addComponent<PlatformEffector>();
    GameObject& b = ball("Ball", {0, -2}, 0.25f);
    auto& log = b.addComponent<ContactLog>();
    // A launch at 9 rises about 81 / (2 * 9.81) = 4.1 units, from -2 to just above 2. That clears
    // the platform's top at 0.25, so the ball then falls back onto it.
    b.requireComponent<Rigidbody2D>().setVelocity({0, 9});

    frames(150);
    ASSERT_GE(log.events.size(), 3u);
    EXPECT_EQ(log.events[0], "collisionEnter:Platform");
    EXPECT_FALSE(log.enabled[0]) << "coming from below, the contact is switched off";
    EXPECT_EQ(log.events[1], "collisionExit:Platform");
    EXPECT_EQ(log.events[2], "collisionEnter:Platform");
    EXPECT_TRUE(log.enabled[1]) << "landing from above, it holds";
    EXPECT_EQ(log.events.size(), 3u);
    // Platform top 0.25 plus ball radius 0.25.
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
}

TEST_F(Contacts, LayerMasksDecideWhatCollides) {
    staticBox("Ground", {0, -5}, {20, 1}).requireComponent<BoxCollider>().setLayer(8);
    GameObject& through = ball("Through", {-2, 0});
    // The mask admits layer 0 alone and the ground is on layer 8, so this ball drops past it. The
    // other ball keeps the default mask and lands.
    through.requireComponent<CircleCollider>().setCollidesWith(LayerMask::of({0}));
    GameObject& stands = ball("Stands", {2, 0});
    frames(100);
    EXPECT_LT(through.transform().position().y, -6.0f);
    EXPECT_NEAR(stands.transform().position().y, -4.0f, 0.02f);
}

using Moving = PhysicsTest;

TEST_F(Moving, StaticPieceMovedThroughItsTransformCollidesAtItsNewPlace) {
    staticBox("Ground", {0, -5}, {20, 1});
    GameObject& b = ball("Ball", {0, -4});
    auto& log = b.addComponent<ContactLog>();
    // The piece's collider sits on a child, as stage art often does.
    GameObject& piece = runtime.createObject("Piece");
    piece.transform().setLocalPosition({30, 0, 0});
    staticBox("Solid", {0, 0}, {2, 2}, &piece);
    frames(100);  // long enough for the resting ball to fall asleep
    ASSERT_EQ(log.events.size(), 1u);

    // A fold mirrors the piece onto the ball's place.
    piece.transform().setLocalPosition({0.9f, -3.5f, 0});
    // One frame must be enough both to wake the sleeping ball and to report the new contact.
    frames(1);
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[1], "collisionEnter:Solid");
    frames(30);
    EXPECT_GT(std::fabs(b.transform().position().x), 0.5f) << "the piece pushed the ball out";
}

TEST_F(Moving, ChildCollidersFollowTheirBodyAndMirrorWithScale) {
    GameObject& body = runtime.createObject("Body");
    body.addComponent<Rigidbody2D>().setGravityScale(0);
    GameObject& arm = runtime.createObject("Arm", &body);
    arm.transform().setLocalPosition({2, 0, 0});
    arm.addComponent<CircleCollider>().setRadius(0.5f);
    // The arm has no body of its own, so its collider belongs to the nearest one above it. This
    // already holds before any frame has run.
    EXPECT_EQ(arm.requireComponent<CircleCollider>().attachedRigidbody(),
              &body.requireComponent<Rigidbody2D>());
    body.requireComponent<Rigidbody2D>().setVelocity({0, 1});
    frames(50);
    EXPECT_NEAR(arm.transform().position().y, 1.0f, 1e-3f);
    // After one second at speed 1 the arm is at (2, 1). The point lies straight to its right, so
    // the nearest spot is 2 plus the radius 0.5.
    Vec2 near = arm.requireComponent<CircleCollider>().closestPoint({10, 1});
    EXPECT_NEAR(near.x, 2.5f, 1e-3f);
    EXPECT_NEAR(near.y, 1.0f, 1e-3f);

    // Mirroring the body object (a fold of a counter piece) mirrors the child's collider.
    body.transform().setLocalScale({-1, 1, 1});
    // No frame runs after the scale change, so the query itself has to take the new transform into
    // account. The arm is now at (-2, 1).
    near = arm.requireComponent<CircleCollider>().closestPoint({-10, 1});
    EXPECT_NEAR(near.x, -2.5f, 1e-3f);
}

TEST_F(Moving, GeometryScaledFarBeyondTheStageIsLeftOutAndLogged) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local lines, so it has to be reset before this test
    // returns. That is done ahead of the ASSERT below, which may return early.
    Log::setSink([&](std::string_view line) { lines.emplace_back(line); });
    // Each scale and size is within bounds; composed, they reach 1e16 units, where Box2D aborts.
    GameObject* parent = nullptr;
    for (const char* name : {"Outer", "Middle", "Inner"}) {
        // Each object becomes the parent of the next, so the scales multiply: 1e4 three times
        // gives 1e12, and the collider's size of 1e4 brings the width to 1e16.
        parent = &runtime.createObject(name, parent);
        parent->transform().setLocalScale({1e4f, 1e4f, 1});
    }
    parent->addComponent<BoxCollider>().setSize({1e4f, 1});
    GameObject& b = ball("Ball", {0, 3});
    frames(30);
    Log::setSink({});
    // Thirty steps of free fall cover about 1.8, from 3 to near 1.2. With the box in place the
    // ball would have been held up or pushed away.
    EXPECT_LT(b.transform().position().y, 2.0f) << "nothing was there to stop the ball";
    // One line for thirty frames: the collider is reported once and not again at each step.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Outer/Middle/Inner: BoxCollider reaches beyond"), std::string::npos) << lines[0];
}

TEST_F(Moving, ClosestPointOnEachShape) {
    GameObject& l = runtime.createObject("L");
    // An L: concave, so it is cut into convex pieces.
    l.addComponent<PolygonCollider>().setPath(
        0, std::vector<Vec2>{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
    GameObject& e = runtime.createObject("Edge");
    e.transform().setLocalPosition({10, 0, 0});
    e.addComponent<EdgeCollider>().setPoints(std::vector<Vec2>{{0, 0}, {2, 0}, {2, 2}});
    GameObject& c = runtime.createObject("Circle");
    c.transform().setLocalPosition({20, 0, 0});
    c.addComponent<CircleCollider>().setRadius(1);

    struct Case {
        const Collider* collider;
        Vec2 point, expected;
    };
    const Collider* poly = l.getComponent<Collider>();
    // The first point, (1.5, 2), lies in the notch of the L but inside its convex hull, so a
    // single convex shape would return it unchanged. The right answer is the upright's side at (1,
    // 2), 0.5 away, rather than the foot's top, 1 away. A point inside the shape, such as (0.5,
    // 2), comes back as it is.
    for (Case k :
         {Case{poly, {1.5f, 2}, {1, 2}}, Case{poly, {2, 2.5f}, {1, 2.5f}}, Case{poly, {0.5f, 2}, {0.5f, 2}},
          Case{poly, {-1, -1}, {0, 0}}, Case{e.getComponent<Collider>(), {11, 0.5f}, {11, 0}},
          Case{e.getComponent<Collider>(), {13, 1}, {12, 1}},
          Case{c.getComponent<Collider>(), {23, 0}, {21, 0}}}) {
        Vec2 got = k.collider->closestPoint(k.point);
        EXPECT_NEAR(got.x, k.expected.x, 1e-3f) << k.point.x << "," << k.point.y;
        EXPECT_NEAR(got.y, k.expected.y, 1e-3f) << k.point.x << "," << k.point.y;
    }

    // Mirrored by a fold, the L opens the other way.
    l.transform().setLocalScale({-1, 1, 1});
    // Asked straight after the scale change, with no frame in between. The notch is now on the
    // left, and the nearest side of the upright is at x = -1.
    Vec2 got = poly->closestPoint({-1.5f, 2});
    EXPECT_NEAR(got.x, -1.0f, 1e-3f);
    EXPECT_NEAR(got.y, 2.0f, 1e-3f);
}

using Casts = PhysicsTest;

TEST_F(Casts, CircleCastAgainstAWall) {
    GameObject& wall = staticBox("Wall", {5, 0}, {1, 10});
    wall.requireComponent<BoxCollider>().setLayer(3);
    GameObject& zone = staticBox("Zone", {2, 8}, {1, 1});
    zone.requireComponent<BoxCollider>().setTrigger(true);

    struct Case {
        Vec2 origin, direction;
        float distance;
        LayerMask mask;
        bool hit;
        float expected;
    };
    // The wall's near side is at x = 4.5, so a circle of radius 0.5 touches it after travelling 4,
    // and a cast of 3.9 falls short. The direction (2, 0) also gives 4, so its length doesn't
    // scale the distance. The last case starts inside the wall and reports a hit at distance 0.
    for (Case c : {Case{{0, 0}, {1, 0}, 10, LayerMask::all(), true, 4.0f},
                   Case{{0, 0}, {2, 0}, 10, LayerMask::of({3}), true, 4.0f},
                   Case{{0, 0}, {1, 0}, 3.9f, LayerMask::all(), false, 0},
                   Case{{0, 0}, {-1, 0}, 10, LayerMask::all(), false, 0},
                   Case{{0, 0}, {1, 0}, 10, LayerMask::of({0, 4}), false, 0},
                   Case{{4.8f, 0}, {0, 1}, 1, LayerMask::all(), true, 0.0f}}) {
        auto hit = world->circleCast(c.origin, 0.5f, c.direction, c.distance, c.mask);
        ASSERT_EQ(hit.has_value(), c.hit) << c.origin.x << " dir " << c.direction.x << " d " << c.distance;
        if (!hit) continue;
        EXPECT_EQ(&hit->collider.get(), wall.getComponent<Collider>());
        EXPECT_NEAR(hit->distance, c.expected, 0.02f);
        // A cast that starts in contact has no approach side to compare with, so normal and point
        // are checked for real travel alone.
        if (c.expected > 0) {
            EXPECT_NEAR(hit->normal.x, -1.0f, 1e-3f);
            EXPECT_NEAR(hit->normal.y, 0.0f, 1e-3f);
            EXPECT_NEAR(hit->point.x, 4.5f, 0.02f);
        }
    }
    // The game's settings let casts pass through trigger areas, as bodies do.
    EXPECT_FALSE(world->settings().queriesHitTriggers);
    // This path runs straight up through the trigger zone at (2, 8) and passes well clear of the
    // wall, so a hit here could come from the zone alone.
    EXPECT_FALSE(world->circleCast({2, 0}, 0.5f, {0, 1}, 10).has_value());
}

using Effectors = PhysicsTest;

TEST_F(Effectors, SurfaceEffectorCarriesABoxAtItsSpeed) {
    struct Case {
        float speed;
        bool on;
        float expected;
    };
    for (Case c : {Case{2, true, 2}, Case{-3, true, -3}, Case{2, false, 0}}) {
        GameObject& belt = staticBox("Belt", {0, 0}, {40, 1});
        belt.requireComponent<BoxCollider>().setUsedByEffector(true);
        auto& effector = belt.addComponent<SurfaceEffector>();
        effector.setSpeed(c.speed);
        // With the effector disabled the belt is plain ground, and the box is expected to stay
        // still.
        effector.setEnabled(c.on);
        GameObject& box = runtime.createObject("Box");
        box.transform().setLocalPosition({0, 1, 0});
        auto& rb = box.addComponent<Rigidbody2D>();
        box.addComponent<BoxCollider>();
        // Two seconds give the belt time to bring the box up to speed. At -3 the box travels at
        // most 6 units, well within the belt's half width of 20.
        frames(100);
        EXPECT_NEAR(rb.velocity().x, c.expected, 0.05f) << c.speed << " " << c.on;
        EXPECT_NEAR(box.transform().position().y, 1.0f, 0.02f);
        belt.destroy();
        box.destroy();
        // Belt and box must be gone before the next case, which builds new ones in the same
        // places.
        frames(1);
    }
}

using SceneFiles = PhysicsTest;

TEST_F(SceneFiles, PhysicsComponentsLoadFromSceneFiles) {
    Json scene = Json::parse(R"({"objects": [
        {"name": "Ground", "position": [0, -5], "components": [
            {"type": "EdgeCollider", "points": [[-10, 0], [10, 0]], "layer": 2}]},
        {"name": "Belt", "components": [
            {"type": "PolygonCollider", "paths": [[[-1, 0], [1, 0], [0, 1]]], "usedByEffector": true},
            {"type": "SurfaceEffector", "speed": 2}, {"type": "PlatformEffector", "surfaceArc": 120}]},
        {"name": "Slime", "position": [0, 3], "components": [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 2, "gravityScale": 0.5,
             "velocity": [1, 0], "fixedRotation": true},
            {"type": "CircleCollider", "radius": 0.25, "isTrigger": true, "collidesWith": [0, 2],
             "offset": [0, 0.1]}]},
        {"name": "Crate", "components": [{"type": "BoxCollider", "size": [2, 1], "friction": 0.1}]}
    ]})");
    // The JSON is already parsed, so "test.json" is just the name under which errors would be
    // reported.
    runtime.setActiveScene(runtime.content().buildScene(scene, "test.json", "Test", 1));
    GameObject* slime = runtime.activeScene().find("Slime");
    ASSERT_NE(slime, nullptr);
    auto& rb = slime->requireComponent<Rigidbody2D>();
    EXPECT_EQ(rb.bodyType(), BodyType::Kinematic);
    EXPECT_FLOAT_EQ(rb.mass(), 2);
    EXPECT_FLOAT_EQ(rb.gravityScale(), 0.5f);
    EXPECT_TRUE(slime->requireComponent<CircleCollider>().isTrigger());
    EXPECT_EQ(slime->requireComponent<CircleCollider>().collidesWith(), LayerMask::of({0, 2}));
    EXPECT_FLOAT_EQ(runtime.activeScene().find("Belt")->requireComponent<PlatformEffector>().surfaceArc(),
                    120);
    // Asked for by the base class Collider, which finds the EdgeCollider on that object.
    EXPECT_EQ(runtime.activeScene().find("Ground")->requireComponent<Collider>().layer(), 2);
    // A kinematic body at speed 1 moves 1 unit in these fifty steps.
    frames(50);
    EXPECT_NEAR(slime->transform().position().x, 1.0f, 1e-4f);
}

TEST_F(SceneFiles, BadValuesNameTheObjectAndField) {
    struct Case {
        const char* component;
        const char* mentions;
    };
    // Each component breaks one rule: an unknown name, a number out of range, too few points, or
    // the wrong kind of value. The expected text is the field, the message or both, so rewording
    // an error means changing it here too.
    for (Case c : {Case{R"({"type": "Rigidbody2D", "bodyType": "Flying"})", "Rigidbody2D.bodyType"},
                   Case{R"({"type": "Rigidbody2D", "mass": 0})", "mass must be positive"},
                   Case{R"({"type": "Rigidbody2D", "linearDrag": -1})", "linearDrag"},
                   Case{R"({"type": "CircleCollider", "radius": -1})", "radius must be positive"},
                   Case{R"({"type": "BoxCollider", "size": [1, 0]})", "size must be positive"},
                   Case{R"({"type": "BoxCollider", "friction": -0.5})", "friction"},
                   Case{R"({"type": "PolygonCollider", "paths": [[[0, 0], [1, 0]]]})", "paths[0]"},
                   Case{R"({"type": "EdgeCollider", "points": [[0, 0]]})", "at least 2 points"},
                   Case{R"({"type": "CircleCollider", "layer": 32})", "CircleCollider.layer"},
                   Case{R"({"type": "CircleCollider", "layer": "Nowhere"})", "unknown layer"},
                   Case{R"({"type": "CircleCollider", "collidesWith": "all"})", "collidesWith"},
                   Case{R"({"type": "PlatformEffector", "surfaceArc": 400})", "surfaceArc"},
                   Case{R"({"type": "SurfaceEffector", "speed": "fast"})", "SurfaceEffector.speed"}}) {
        // The component is nested two objects deep, so that the message has to give the whole
        // path, "Stage/Piece", and not just the object's own name.
        Json scene = Json::parse(
            std::string(R"({"objects": [{"name": "Stage", "children": [{"name": "Piece", "components": [)") +
            c.component + "]}]}]}");
        try {
            runtime.content().buildScene(scene, "bad.json", "Bad", 1);
            ADD_FAILURE() << c.component << " was accepted";
        } catch (const ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
            EXPECT_NE(what.find("Stage/Piece"), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace crease::test
