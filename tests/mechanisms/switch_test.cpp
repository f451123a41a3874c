/*
 * Exercises a player-operated switch and the conveyor belt, both loaded from their templates. The
 * switch passes an activation value to its list of devices, and the belt accepts the same kind of
 * value through SetActive, where the sign gives the direction and 0 stops it. The switch is tested
 * against a recording device, while the belt is called directly, so the two are checked
 * independently.
 */
#include <gtest/gtest.h>

#include <vector>

#include "mechanisms/base_activator.hpp"
#include "mechanisms/conveyor_script.hpp"
#include "mechanisms/mechanism_fixture.hpp"
#include "mechanisms/switch_activator.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/physics/surface_effector.hpp"
#include "platform/animation/animator.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/sprite_renderer.hpp"

namespace crease::test {
namespace {

// Stands in for a device and keeps the activation values in the order received, so a test can
// check how often the switch called as well as what it sent.
class Recorder : public BaseActivator {
public:
    std::vector<int> calls;
    void SetActive(std::int32_t activation) override { calls.push_back(activation); }
};

using Switch = MechanismTest;

TEST_F(Switch, EachPlayerEntryTogglesAndTellsTheDevices) {
    scene(R"([
      {"name": "S", "template": "templates/mechanisms/switch.json"},
      {"name": "A", "tag": "Player", "position": [0, 5], "components": [
        {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider", "radius": 0.2}]},
      {"name": "B", "tag": "Player", "position": [0, 8], "components": [
        {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider", "radius": 0.2}]}])");
    auto& s = get<SwitchActivator>("/S");
    auto& device = find("/S").addComponent<Recorder>();
    s.activator.push_back(Ref<BaseActivator>(device));
    // This is the value the devices should get when the switch turns on; turning off sends 0.
    s.value = -1;
    steps(1);
    auto& button = get<Animator>("/S/Button");
    // Moves the player straight to a height and runs one step so that the physics reports the
    // trigger entry or exit. Gravity is off, so a player stays where it was put.
    auto into = [&](const char* who, float y) {
        find(who).transform().setPosition({0, y, 0});
        steps(1);
    };
    into("/A", 0.25f);
    EXPECT_TRUE(s.isActive);
    EXPECT_TRUE(get<Animator>("/S/Machine").GetBool("bOn"));
    EXPECT_TRUE(get<Animator>("/S/Cable").GetBool("Active"));
    EXPECT_TRUE(get<ParticleSystem>("/S/Sparks").isPlaying());
    EXPECT_TRUE(button.GetBool("bPressed"));
    // B enters while A is still inside, and the switch toggles again: every entry counts, not just
    // the first into an empty trigger.
    into("/B", 0.25f);
    EXPECT_FALSE(s.isActive);
    EXPECT_FALSE(get<ParticleSystem>("/S/Sparks").isPlaying());
    // B is still on the switch here, yet A leaving is enough to release the button.
    into("/A", 5);
    EXPECT_FALSE(button.GetBool("bPressed")) << "the first exit shows the button released";
    // Two entries gave two calls, -1 and then 0; the exit sent nothing to the device.
    EXPECT_EQ(device.calls, (std::vector<int>{-1, 0}));
}

using Conveyor = MechanismTest;

TEST_F(Conveyor, ActivationDrivesTheBeltWheelsGearsAndSmoke) {
    scene(R"([{"name": "C", "template": "templates/mechanisms/conveyor.json",
               "components": [{"type": "ConveyorScript", "direction": 0, "LeftOrRight": true}]},
              {"name": "Box", "position": [0.5, 0.55], "components": [
                {"type": "Rigidbody2D"}, {"type": "BoxCollider", "size": [0.5, 0.5], "friction": 1}]}])");
    // The belt is configured with direction 0, so after its first step the effector must be off
    // until SetActive is called.
    steps(1);
    auto& belt = get<ConveyorScript>("/C");
    auto& effector = get<SurfaceEffector>("/C");
    EXPECT_FALSE(effector.enabled());
    belt.SetActive(-1);
    // The activation -1 becomes a surface speed of -5. The wheel animators get the opposite sign
    // to the belt, while the gears share its sign.
    EXPECT_FLOAT_EQ(effector.speed(), -5);
    EXPECT_TRUE(effector.enabled());
    EXPECT_TRUE(get<ParticleSystem>("/C/Machine/Smoke").emissionEnabled());
    EXPECT_FLOAT_EQ(get<Animator>("/C").GetFloat("direction"), -1);
    EXPECT_FLOAT_EQ(get<Animator>("/C/Wheel L").GetFloat("direction"), 1);
    EXPECT_FLOAT_EQ(get<Animator>("/C/Wheel R").GetFloat("direction"), 1);
    EXPECT_FLOAT_EQ(get<Animator>("/C/Machine/Gears").GetFloat("direction"), -1);
    EXPECT_EQ(get<Animator>("/C/Indicator L").GetInteger("direction"), 1);
    EXPECT_TRUE(get<SpriteRenderer>("/C/Machine/Arrow").flipX);
    // The box is brought up to speed by friction alone, so it gets 60 steps, or 1.2 s, and a
    // tolerance of 0.5.
    steps(60);
    EXPECT_NEAR(get<Rigidbody2D>("/Box").velocity().x, -5, 0.5f) << "carried along the surface";

    belt.SetActive(0);
    EXPECT_FALSE(effector.enabled());
    EXPECT_FALSE(get<ParticleSystem>("/C/Machine/Smoke").emissionEnabled());
    for (const char* p : {"/C", "/C/Wheel L", "/C/Wheel R", "/C/Machine/Gears"})
        EXPECT_FLOAT_EQ(get<Animator>(p).GetFloat("direction"), 0) << p;
    EXPECT_EQ(get<Animator>("/C/Indicator R").GetInteger("direction"), 1)
        << "the belt's lay, not its running";
}

}  // namespace
}  // namespace crease::test
