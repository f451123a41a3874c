/*
 * Runs coroutine sequences on components frame by frame and checks when each kind of wait comes
 * back. One component counts resumptions per wait, the other writes its name to a shared list, so
 * the tests can compare both rates and order. A sequence is started with startSequence(), moves on
 * while frames() runs, and ends when it returns, throws, or is stopped through its component or
 * object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/time/clock.hpp"
#include "support/runtime_fixture.hpp"

namespace crease::test {
namespace {

using ::testing::HasSubstr;

// Counts how often each kind of wait has come back.
struct Waiter : Component {
    int game = 0, real = 0, physics = 0, endOfFrame = 0, frames = 0;
    bool failAfterFirstFrame = false;

    void start() override {
        startSequence("gameWait", loop([](Waiter&) { return waitSeconds(0.1f); }, &Waiter::game));
        startSequence("realWait", loop([](Waiter&) { return waitRealSeconds(0.1f); }, &Waiter::real));
        startSequence("stepWait", loop([](Waiter&) { return waitPhysicsStep(); }, &Waiter::physics));
        startSequence("frameEnd", loop([](Waiter&) { return waitEndOfFrame(); }, &Waiter::endOfFrame));
        startSequence("nextFrame", frameCounter());
    }
    // The wait is taken by value because the coroutine outlives start(): its frame keeps copies of
    // by-value parameters, whereas a reference to the lambda would dangle.
    template <class W>
    Sequence loop(W wait, int Waiter::*counter) {
        for (;;) {
            co_await wait(*this);
            ++(this->*counter);
        }
    }
    Sequence frameCounter() {
        for (;;) {
            co_await nextFrame();
            ++frames;
            if (failAfterFirstFrame) throw std::runtime_error("sequence broke");
        }
    }
};

using Sequences = RuntimeFixture;

TEST_F(Sequences, GameTimeStandsStillAtScaleZeroWhileRealTimeGoesOn) {
    auto& w = object("W").addComponent<Waiter>();
    frames(60);  // the waits began in the first frame: 59/60 s have passed since
    // A wait of 0.1 s takes 6 frames of 1/60 s, so 59 frames hold 9 whole waits (54 frames) and
    // the tenth is still pending.
    EXPECT_EQ(w.game, 9);
    EXPECT_EQ(w.real, 9);
    EXPECT_EQ(w.physics, 50);
    EXPECT_EQ(w.endOfFrame, 60);
    // One less than endOfFrame: the end of the first frame comes after the sequences start in it,
    // while nextFrame() first resumes in the second frame.
    EXPECT_EQ(w.frames, 59);

    Clock::setTimeScale(0);
    frames(60);
    EXPECT_EQ(w.game, 9);
    EXPECT_EQ(w.physics, 50);
    // The 119 frames of real time since the start hold 19 waits of 6 frames, while the waits on
    // game time and physics steps gained nothing.
    EXPECT_EQ(w.real, 19);
    EXPECT_EQ(w.endOfFrame, 120);
    EXPECT_EQ(w.frames, 119);
}

TEST_F(Sequences, StopWithTheirComponentAndObject) {
    auto& a = object("A").addComponent<Waiter>();
    GameObject& b = object("B");
    auto& bw = b.addComponent<Waiter>();
    frames(2);
    int bFrames = bw.frames;
    b.setActive(false);
    frames(3);
    EXPECT_EQ(bw.frames, bFrames);
    a.destroy();
    frames(3);  // a's sequences were destroyed with it: nothing resumes a dead component
    EXPECT_EQ(Log::errorCount(), 0);
}

TEST_F(Sequences, AThrowingSequenceIsLoggedAndEndsAlone) {
    auto& w = object("W").addComponent<Waiter>();
    w.failAfterFirstFrame = true;
    frames(5);
    EXPECT_EQ(w.frames, 1);
    // The end-of-frame loop of the same component has to outlive the exception in its sibling.
    EXPECT_GT(w.endOfFrame, 3);
    ASSERT_EQ(Log::errorCount(), 1);
    EXPECT_THAT(logLines[0], HasSubstr("'W'"));
    EXPECT_THAT(logLines[0], HasSubstr("nextFrame"));
}

// Writes "name" to a shared list each time one of its waits comes back.
struct Recorder : Component {
    // Shared by every recorder and kept between tests in the same process, so each test clears it
    // first.
    static std::vector<std::string> log;
    std::string name;
    Sequence waitThen(float seconds, int times) {
        for (int i = 0; i < times; ++i) {
            co_await waitSeconds(seconds);
            log.push_back(name);
        }
    }
    // Waits a frame, then a second of game time, then frames again: it changes queues.
    Sequence frameThenTime() {
        co_await nextFrame();
        log.push_back(name + ":frame");
        // A zero wait still ends the turn: the sequence comes back in the following frame, not in
        // this one.
        co_await waitSeconds(0);
        log.push_back(name + ":time");
        co_await nextFrame();
        log.push_back(name + ":frame");
    }
    Sequence stopPeerNextFrame(Component& peer) {
        co_await nextFrame();
        log.push_back(name);
        peer.stopAllSequences();
    }
    Sequence everyFrame() {
        for (;;) {
            co_await nextFrame();
            log.push_back(name);
        }
    }
};
std::vector<std::string> Recorder::log;

TEST_F(Sequences, EqualDeadlinesResumeInTheOrderTheyBeganAndEarlierOnesFirst) {
    Recorder::log.clear();
    auto add = [&](const char* name) -> Recorder& {
        auto& r = object(name).addComponent<Recorder>();
        r.name = name;
        return r;
    };
    Recorder &late = add("late"), &a = add("a"), &b = add("b");
    late.startSequence("late", late.waitThen(0.5f, 1));
    a.startSequence("a", a.waitThen(0.1f, 2));
    b.startSequence("b", b.waitThen(0.1f, 2));
    // 40 frames are about 0.67 s: a and b come back near 0.1 s and 0.2 s, and late at 0.5 s
    // although it was started first.
    frames(40);
    EXPECT_THAT(Recorder::log, ::testing::ElementsAre("a", "b", "a", "b", "late"));
}

TEST_F(Sequences, ASequenceMovesBetweenFrameAndTimeWaitsNeverTwiceInAFrame) {
    Recorder::log.clear();
    auto& r = object("R").addComponent<Recorder>();
    r.name = "r";
    r.startSequence("frameThenTime", r.frameThenTime());  // between frames: due in the next
    frames(1);
    EXPECT_THAT(Recorder::log, ::testing::ElementsAre("r:frame"));
    frames(1);
    EXPECT_THAT(Recorder::log, ::testing::ElementsAre("r:frame", "r:time"));
    frames(1);
    EXPECT_THAT(Recorder::log, ::testing::ElementsAre("r:frame", "r:time", "r:frame"));
    EXPECT_EQ(runtime->sequences().running(), 0u);
}

TEST_F(Sequences, StoppingAPeerWhileFramesResumeSkipsItAndKeepsTheRest) {
    Recorder::log.clear();
    auto& stopper = object("S").addComponent<Recorder>();
    auto& victim = object("V").addComponent<Recorder>();
    auto& bystander = object("B").addComponent<Recorder>();
    stopper.name = "s";
    victim.name = "v";
    bystander.name = "b";
    stopper.startSequence("stop", stopper.stopPeerNextFrame(victim));
    victim.startSequence("every", victim.everyFrame());
    bystander.startSequence("every", bystander.everyFrame());
    frames(3);
    // s resumes first and stops v before v's turn in that frame; b still gets its turn then and in
    // the two frames after.
    EXPECT_THAT(Recorder::log, ::testing::ElementsAre("s", "b", "b", "b"));
    EXPECT_EQ(runtime->sequences().running(), 1u);
    EXPECT_EQ(Log::errorCount(), 0);
}

}  // namespace
}  // namespace crease::test
