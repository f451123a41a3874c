/*
 * Guards the loading of mechanism data from both sides: broken values must be refused with a
 * useful message, and the listed templates must load without an exception. Nothing is simulated
 * here; the outcome is decided while the content is being built, before any frame runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "mechanisms/mechanism_fixture.hpp"
#include "platform/base/errors.hpp"

namespace crease::test {
namespace {

using SceneValues = MechanismTest;

// Values that would divide by zero or read past an array stop the scene from loading, with
// the object and the field named.
TEST_F(SceneValues, BadMechanismValuesAreRejectedAtLoad) {
    struct Case {
        const char* object;
        const char* field;
    };
    // Each row pairs one faulty object with the text its error must contain. Rows with a template
    // set a single value on top of it, so that value is the only thing wrong. A mechanism without
    // a path has no field to blame, so its message is matched on "drawn path". The SpeedNode row
    // gives one speed for two nodes.
    const Case cases[] = {
        {R"({"name": "Preview", "components": [{"type": "Parabola", "segmentCount": 0}]})", "segmentCount"},
        {R"({"name": "Warp", "components": [{"type": "PlatformTimerWarp", "pattern": ""}]})", "pattern"},
        {R"({"name": "Warp", "components": [{"type": "PlatformTimerWarp", "Timer": 0}]})", "Timer"},
        {R"({"name": "Mech", "template": "templates/mechanisms/fold_mechanism.json",
             "components": [{"type": "MovingMechanism", "speed": 0}]})",
         "speed"},
        {R"({"name": "Mech", "template": "templates/mechanisms/fold_mechanism.json",
             "components": [{"type": "MovingMechanism", "curve": 1}]})",
         "curve"},
        {R"({"name": "Mech", "template": "templates/mechanisms/fold_mechanism.json",
             "components": [{"type": "MovingMechanism", "curve": -2}]})",
         "curve"},
        {R"({"name": "Mech", "components": [{"type": "MovingMechanism"}]})", "drawn path"},
        {R"({"name": "Plat", "children": [{"name": "A"}, {"name": "B"}],
             "components": [{"type": "MovePlatform", "nodes": ["A", "B"], "SpeedNode": [1]}]})",
         "SpeedNode"},
        {R"({"name": "Plat", "components": [{"type": "MovePlatform", "nodes": [], "SpeedNode": []}]})",
         "nodes"},
    };
    for (const Case& c : cases) {
        const std::string objects = std::string("[") + c.object + "]";
        try {
            // The scene is built directly and not through the fixture's helper, so no camera is
            // added and the source name "bad.json" can be looked for in the message. Reaching the
            // next line means the value was accepted, which is recorded as a failure without
            // ending the loop.
            runtime->content().buildScene({{"objects", Json::parse(objects)}}, "bad.json", "Bad", 0);
            ADD_FAILURE() << "loaded: " << c.object;
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("bad.json"), std::string::npos) << what;
            // The object's name is read back from the row's own JSON, so a new row needs only its
            // object and the expected text.
            EXPECT_NE(what.find(Json::parse(c.object)["name"].get<std::string>()), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
        }
    }
}

TEST_F(SceneValues, EveryMechanismTemplateLoads) {
    // This list is written by hand, so a new template is covered only once its name is added here.
    for (const char* t : {"launcher", "launched_slime", "splash", "picking_mole", "jumping_mole",
                          "patrolling_platform", "fold_mechanism", "fold_mechanism_spikes", "warp_platform",
                          "switch", "conveyor", "ground_dust", "rolling_ball", "pointer"}) {
        EXPECT_NO_THROW(runtime->content().loadTemplate(std::string("templates/mechanisms/") + t + ".json"))
            << t;
    }
}

}  // namespace
}  // namespace crease::test
