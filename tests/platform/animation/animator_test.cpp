/*
 * Tests the animator through its visible effects: moved transforms, image values, fired events and
 * the current state's name. Controllers are given as JSON, and time advances in frames of 1/60 s.
 * The cases cover which clock drives a clip, what happens when an animated component disappears,
 * and how triggers and parameters move between states.
 */
#include <gtest/gtest.h>

#include "platform/presentation_fixture.hpp"

namespace crease::test {
namespace {

TEST_F(PresentationTest, AnimationEventFiresOnceOnRealTimeWhileTheClockIsFrozen) {
    GameObject& o = object("Paper");
    probe(o, "paper");
    Animator& real = o.addComponent<Animator>();
    real.updateMode = AnimatorUpdateMode::UnscaledTime;
    real.controller = controller(R"({"states": [{"name": "Fold", "clip": {"length": 1,
        "tracks": [{"property": "position.x", "keys": [[0, 0], [1, 4]]}],
        "events": [{"time": 0.5, "function": "Poke"}]}}]})");
    GameObject& frozen = object("Frozen");
    probe(frozen, "frozen");
    Animator& game = frozen.addComponent<Animator>();
    // Both animators share one controller, so the difference in their results comes from the
    // update mode and not from the data. Sharing must not share playback either: one moves while
    // the other stays at 0.
    game.controller = real.controller;

    Clock::setTimeScale(0);
    // The event sits at 0.5 s, which is frame 30. After 29 frames nothing has fired, and after 31
    // it has fired once, with x at 4 * 31 / 60, about 2.07.
    frames(29);
    EXPECT_TRUE(hookOrder("Poke").empty());
    frames(2);
    EXPECT_EQ(hookOrder("Poke"), std::vector<std::string>{"paper"});
    EXPECT_NEAR(o.transform().localPosition().x, 4 * 31.0f / 60, 0.01f);
    // Two more seconds run well past the clip's end. The event must not repeat, and x holds the
    // last key's value of 4.
    frames(120);
    EXPECT_EQ(hookOrder("Poke"), std::vector<std::string>{"paper"});
    EXPECT_NEAR(o.transform().localPosition().x, 4, 1e-4);
    EXPECT_NEAR(frozen.transform().localPosition().x, 0, 1e-6);

    // Disabled, it stays where it is.
    real.Play("Fold");
    frames(6);
    real.setEnabled(false);
    const float x = o.transform().localPosition().x;
    frames(30);
    EXPECT_EQ(o.transform().localPosition().x, x);
}

TEST_F(PresentationTest, AlphaAndFillTracksDriveTheChildsImageUntilItIsRemoved) {
    GameObject& panel = object("Panel");
    GameObject& mark = object("Mark", &panel);
    Image& image = mark.addComponent<Image>();
    Animator& a = panel.addComponent<Animator>();
    a.controller = controller(R"({"states": [{"name": "Show", "clip": {"length": 1,
        "tracks": [{"path": "Mark", "property": "alpha", "keys": [[0, 0], [1, 1]]},
                   {"path": "Mark", "property": "fillAmount", "keys": [[0, 1], [1, 0]]}]}}]})");
    // About half of the 1 s clip has played, so alpha rising from 0 and fill falling from 1 both
    // come close to 0.5.
    frames(31);
    EXPECT_NEAR(image.color.a, 0.5f, 0.02f);
    EXPECT_NEAR(image.fillAmount, 0.5f, 0.02f);

    // The tracks still name the image after it is gone. The remaining 40 frames play past the end
    // of the clip and must neither log an error nor leave the state.
    image.destroy();
    frames(40);
    EXPECT_EQ(Log::errorCount(), 0);
    EXPECT_EQ(a.currentStateName(), "Show");
}

TEST_F(PresentationTest, TriggerFiresOneTransition) {
    Animator& a = object("Switch").addComponent<Animator>();
    a.controller = controller(
        R"({"parameters": [{"name": "Toggle", "type": "trigger"}, {"name": "Direction", "type": "int"}],
        "defaultState": "Off",
        "states": [{"name": "Off"}, {"name": "On"}, {"name": "Left"}],
        "transitions": [
          {"from": "Off", "to": "On", "conditions": [{"parameter": "Toggle", "mode": "If"}]},
          {"from": "On", "to": "Off", "conditions": [{"parameter": "Toggle", "mode": "If"}]},
          {"from": "Any", "to": "Left", "conditions": [{"parameter": "Direction", "mode": "Equals", "threshold": 1}]}]})");
    frames(1);
    EXPECT_EQ(a.currentStateName(), "Off");
    a.SetTrigger("Toggle");
    frames(5);
    EXPECT_EQ(a.currentStateName(), "On");
    // Both transitions wait for the same trigger, so taking the first must clear it; otherwise On
    // would go straight back to Off.
    EXPECT_FALSE(a.GetBool("Toggle"));
    a.SetTrigger("Toggle");
    frames(1);
    EXPECT_EQ(a.currentStateName(), "Off");
    // The transition from Any applies in whatever state the animator is in, here Off, and needs no
    // trigger.
    a.SetInteger("Direction", 1);
    frames(3);
    EXPECT_EQ(a.currentStateName(), "Left");
    a.SetFloat("Missing", 1);  // logged, ignored
    EXPECT_FALSE(logLines.empty());
}

}  // namespace
}  // namespace crease::test
