/*
 * Runs whole frames on a Runtime and checks what one frame does: the order of component hooks, how
 * a throwing hook is contained, how time is scaled, held and capped, when destroyed objects go
 * away, and how services and Refs resolve. Tests build objects with object() and probe(), advance
 * with frames(), then read back Probe::journal, where each entry has the form "label:hook", or
 * logLines for errors. The journal is shared by every probe and keeps growing, so a test that
 * compares it whole must first clear what setup wrote.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/time/clock.hpp"
#include "platform/base/errors.hpp"
#include "support/runtime_fixture.hpp"

namespace crease::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using RuntimeFrame = RuntimeFixture;

TEST_F(RuntimeFrame, HooksRunInFrameOrderAndSceneOrder) {
    GameObject& a = object("A");
    probe(a, "A");
    probe(object("A1", &a), "A1");
    probe(object("B"), "B");
    EXPECT_THAT(hookOrder("awake"), ElementsAre("A", "A1", "B"));
    // Adding the probes has already written three awake entries, before any frame ran. They have
    // to go, because the next check compares the whole journal.
    Probe::journal.clear();

    // A frame of 0.02 s holds exactly one physics step, so each probe gets one fixedUpdate. The
    // expected list also shows that a hook finishes for the whole scene before the next hook
    // begins.
    frames(1, 0.02f);
    EXPECT_THAT(Probe::journal, ElementsAre("A:start", "A1:start", "B:start", "A:fixedUpdate",
                                            "A1:fixedUpdate", "B:fixedUpdate", "A:update", "A1:update",
                                            "B:update", "A:lateUpdate", "A1:lateUpdate", "B:lateUpdate"));
}

TEST_F(RuntimeFrame, ComponentAddedDuringAFrameStartsOnTheNextOne) {
    struct Spawner : Component {
        // The flag limits this to one spawn. Without it the second frame would create another
        // object and add a second "Late:awake" to the journal.
        void update() override {
            if (!done) {
                auto p = std::make_unique<Probe>();
                p->label = "Late";
                // The label is set before attaching, so the awake entry already carries the name
                // "Late".
                gameObject().scene()->createObject("Late").attachComponent(std::move(p));
            }
            done = true;
        }
        bool done = false;
    };
    object("S").addComponent<Spawner>();
    frames(1);
    EXPECT_THAT(Probe::journal, ElementsAre("Late:awake"));
    frames(1);
    EXPECT_THAT(Probe::journal, ElementsAre("Late:awake", "Late:start", "Late:fixedUpdate", "Late:update",
                                            "Late:lateUpdate"));
}

TEST_F(RuntimeFrame, ThrowingHookIsContainedAndTheNextComponentRuns) {
    probe(object("A"), "A").throwIn = "update";
    probe(object("B"), "B");
    frames(1);
    // "A" appears although its update threw, because the probe writes its entry before it throws.
    EXPECT_THAT(hookOrder("update"), ElementsAre("A", "B"));
    // One failure doesn't disable a component: A still gets lateUpdate in the same frame.
    EXPECT_THAT(hookOrder("lateUpdate"), ElementsAre("A", "B"));
    EXPECT_EQ(Log::errorCount(), 1);
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_THAT(logLines[0], HasSubstr("Probe on 'A' failed in update: probe told to fail"));
}

// Consecutive components of one class run as one batch; scene order, containment and a
// component switched off earlier in the same pass still hold inside and across batches.
TEST_F(RuntimeFrame, HookBatchesKeepSceneOrderAcrossClassesAndSkipSwitchedOffComponents) {
    struct Switcher : Component {
        Probe* target = nullptr;
        void update() override {
            Probe::journal.push_back("Switch:update");
            target->setEnabled(false);
        }
    };
    probe(object("A"), "A");
    auto& sw = object("S").addComponent<Switcher>();
    probe(object("B"), "B").throwIn = "update";
    Probe& c = probe(object("C"), "C");
    probe(object("D"), "D");
    sw.target = &c;
    frames(1, 0.02f);
    // C is missing because S, earlier in the same pass, switched it off. B threw, yet D behind it
    // still ran.
    EXPECT_THAT(hookOrder("update"), ElementsAre("A", "Switch", "B", "D"));
    // C is still listed here, because fixedUpdate runs before the update that switches it off.
    EXPECT_THAT(hookOrder("fixedUpdate"), ElementsAre("A", "B", "C", "D"));
    EXPECT_EQ(Log::errorCount(), 1);
}

TEST_F(RuntimeFrame, PhysicsStepsFollowScaledTime) {
    struct Case {
        // Fifty steps of 0.02 s make one second of scaled time. Sixty frames at scale 1 and thirty
        // at scale 2 both cover that second, sixty at scale 0.5 cover half and give 25, and scale
        // 0 gives none.
        float scale;
        int frames;
        int steps;
    };
    for (Case c : {Case{1, 60, 50}, Case{0.5f, 60, 25}, Case{0, 60, 0}, Case{2, 30, 50}}) {
        Probe::journal.clear();
        Clock::setTimeScale(c.scale);
        GameObject& o = object("P");
        probe(o, "P");
        frames(c.frames);
        EXPECT_EQ(hookOrder("fixedUpdate").size(), static_cast<std::size_t>(c.steps)) << "scale " << c.scale;
        o.destroy();
        // A zero-length frame lets the destroy take effect without adding time that the next case
        // would count.
        frames(1, 0);
    }
}

TEST_F(RuntimeFrame, HoldsStopTheClockUntilTheLastIsReleasedOrTheSceneChanges) {
    Clock::setTimeScale(0.5f);
    Clock::hold(Clock::Hold::Fold);
    Clock::hold(Clock::Hold::Pause);
    frames(1, 0.1f);
    EXPECT_EQ(runtime->clock().deltaTime(), 0);
    Clock::release(Clock::Hold::Fold);
    EXPECT_EQ(Clock::timeScale(), 0) << "the pause still holds";
    Clock::release(Clock::Hold::Pause);
    EXPECT_FLOAT_EQ(Clock::timeScale(), 0.5f) << "the scale set before the holds";
    // Both holds are taken again and not released, so the scene change alone has to clear them.
    Clock::hold(Clock::Hold::Fold);
    Clock::hold(Clock::Hold::Pause);
    runtime->setActiveScene(std::make_unique<Scene>("Next", 1));
    EXPECT_FALSE(Clock::isHeld(Clock::Hold::Fold));
    EXPECT_FALSE(Clock::isHeld(Clock::Hold::Pause));
    EXPECT_FLOAT_EQ(Clock::timeScale(), 0.5f);
}

TEST_F(RuntimeFrame, FrameTimeIsScaledAndCapped) {
    Clock::setTimeScale(0.5f);
    frames(1, 0.1f);
    EXPECT_FLOAT_EQ(runtime->clock().deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(runtime->clock().unscaledDeltaTime(), 0.1f);
    Clock::setTimeScale(1);
    // A five second frame stands for a long stall. At scale 1 the cap is what comes out.
    frames(1, 5.0f);
    EXPECT_FLOAT_EQ(runtime->clock().deltaTime(), Clock::kMaxFrameTime);
}

TEST_F(RuntimeFrame, DestructionTakesEffectAtTheEndOfTheFrame) {
    struct Destroyer : Component {
        Ref<GameObject> victim;
        // Read in the same update, right after destroy(), so it records that the victim is still
        // alive and can still be found by name until the frame ends.
        bool seenAfterDestroy = false;
        void update() override {
            if (!victim) return;
            victim->destroy();
            seenAfterDestroy = victim.alive() && gameObject().scene()->find("Victim") != nullptr;
        }
    };
    GameObject& victim = object("Victim");
    probe(victim, "V");
    Ref<Probe> probeRef = victim.getComponent<Probe>();
    Ref<GameObject> victimRef = victim;
    auto& d = object("D").addComponent<Destroyer>();
    d.victim = victimRef;
    frames(1);
    EXPECT_TRUE(d.seenAfterDestroy);
    EXPECT_FALSE(victimRef.alive());
    EXPECT_FALSE(probeRef.alive());
    EXPECT_THROW(victimRef.get(), MissingReference);
    EXPECT_THROW(probeRef->Poke(), MissingReference);
    // The message names the type as the game does, not as the compiler mangles it.
    try {
        probeRef->Poke();
    } catch (const MissingReference& e) {
        EXPECT_STREQ(e.what(), "referenced Probe was destroyed");
    }
    EXPECT_EQ(runtime->activeScene().find("Victim"), nullptr);
    EXPECT_EQ(Probe::journal.back(), "V:onDestroy");
}

// The count shows that a service goes on being called at each frame end, even when a later one of
// its class is the one lookups return.
struct Counted : EngineService {
    int frames = 0;
    void frameEnd(Runtime&) override { ++frames; }
};
struct Other : EngineService {};

// A service is found by its class; a later one of the class takes its place there and both
// keep running; none is found once the runtime is gone.
TEST_F(RuntimeFrame, ServicesAreFoundByClassTheLatestFirst) {
    EXPECT_EQ(runtime->service<Counted>(), nullptr);
    EXPECT_THROW(runtime->requireService<Counted>("no counter"), std::logic_error);
    Counted& first = runtime->addService(std::make_unique<Counted>());
    EXPECT_EQ(runtime->service<Counted>(), &first);
    Counted& second = runtime->addService(std::make_unique<Counted>());
    EXPECT_EQ(Runtime::find<Counted>(), &second);
    EXPECT_EQ(runtime->service<Other>(), nullptr);
    frames(2);
    EXPECT_EQ(first.frames, 2);
    EXPECT_EQ(second.frames, 2);
    // The runtime was handed both services, so first and second must not be read after this.
    runtime.reset();
    EXPECT_EQ(Runtime::find<Counted>(), nullptr);
}

TEST_F(RuntimeFrame, RefsSurviveMovesButNotDestruction) {
    Ref<GameObject> empty;
    EXPECT_THROW(empty.get(), MissingReference);
    GameObject& parent = object("Parent");
    GameObject& child = object("Child");
    Ref<GameObject> r = child;
    child.setParent(&parent);
    EXPECT_TRUE(r.refersTo(&child));
    // Destroying the parent takes the child with it, although destroy() was not called on the
    // child itself.
    parent.destroy();
    frames(1);
    EXPECT_FALSE(r.alive());
    EXPECT_EQ(r.tryGet(), nullptr);
}

}  // namespace
}  // namespace crease::test
