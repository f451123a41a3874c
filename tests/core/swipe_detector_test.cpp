/*
 * Plays touches into a SwipeDetector, one list per frame, and checks the swipes that its static
 * OnSwipe event sends out. The fixture's hear collects them in order, and the tests compare
 * directions and recorded positions with the strokes they played. The distance in force by default
 * is 20.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/swipe_detector.hpp"
#include "core/swipe_logger.hpp"
#include "support/runtime_fixture.hpp"

namespace crease::test {
namespace {

using ::testing::ElementsAre;
using D = SwipeDirection;

// Feeds touches frame by frame and keeps every swipe heard.
class Swipes : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        detector = &object("Detector").addComponent<SwipeDetector>();
        subscription = SwipeDetector::OnSwipe.subscribe<&Swipes::hear>(*this);
    }
    void TearDown() override {
        // OnSwipe is static and hear is bound to this object, so the subscription ends before the
        // runtime is torn down.
        subscription.reset();
        RuntimeFixture::TearDown();
    }
    void hear(SwipeData d) { heard.push_back(d); }
    Event<SwipeData>::Subscription subscription;
    std::vector<D> directions() const {
        std::vector<D> out;
        for (auto& d : heard) out.push_back(d.Direction);
        return out;
    }
    // One frame with these touches.
    void touches(std::vector<Touch> list) {
        struct Source : InputSource {
            std::vector<Touch> list;
            void poll(Input& in, long) override {
                for (auto& t : list) in.addTouch(t);
            }
        };
        auto s = std::make_unique<Source>();
        s->list = std::move(list);
        // The source stays for a single frame; left in place, it would send the same touches again
        // on the next one.
        runtime->setInputSource(std::move(s));
        frames(1);
        runtime->setInputSource(nullptr);
    }
    // The release repeats the position of the move, so it adds no distance and a stroke is heard
    // at most once.
    void stroke(Vec2 from, Vec2 to, int id = 0) {
        touches({{id, from, TouchPhase::Began}});
        touches({{id, to, TouchPhase::Moved}});
        touches({{id, to, TouchPhase::Ended}});
    }

    SwipeDetector* detector = nullptr;
    std::vector<SwipeData> heard;
};

TEST_F(Swipes, ThresholdIsStrictAndTiesAreHorizontal) {
    struct Case {
        Vec2 move;
        std::vector<D> expected;
    };
    // The larger axis decides: {5, -40} is Down because 40 beats 5, {-30, 31} is Up by one unit,
    // and the equal {30, 30} goes to the horizontal side.
    const Case cases[] = {
        {{0, 0}, {}},            // a tap
        {{20, 0}, {}},           // exactly the threshold
        {{21, 0}, {D::Right}},   //
        {{-21, 0}, {D::Left}},   //
        {{0, 21}, {D::Up}},      // y grows upwards
        {{5, -40}, {D::Down}},   //
        {{30, 30}, {D::Right}},  // tie
        {{-30, 31}, {D::Up}},    //
    };
    for (const Case& c : cases) {
        heard.clear();
        stroke({100, 100}, {100 + c.move.x, 100 + c.move.y});
        EXPECT_EQ(directions(), c.expected) << c.move.x << "," << c.move.y;
    }
}

TEST_F(Swipes, ALongDragSendsOneSwipePerThresholdAndRecordsPositions) {
    // Each swipe restarts the measurement where it fired: 25 is past 20 and fires, 35 is only 10
    // further, and 50 is 25 further and fires again.
    touches({{0, {0, 0}, TouchPhase::Began}});
    touches({{0, {25, 0}, TouchPhase::Moved}});
    touches({{0, {35, 0}, TouchPhase::Moved}});
    touches({{0, {50, 0}, TouchPhase::Moved}});
    touches({{0, {55, 0}, TouchPhase::Ended}});  // only 5 past the last swipe
    ASSERT_THAT(directions(), ElementsAre(D::Right, D::Right));
    // StartPosition holds the point where the swipe fired, and EndPosition the point it was
    // measured from.
    EXPECT_EQ(heard[0].StartPosition, (Vec2{25, 0}));
    EXPECT_EQ(heard[0].EndPosition, (Vec2{0, 0}));
    EXPECT_EQ(heard[1].StartPosition, (Vec2{50, 0}));
    EXPECT_EQ(heard[1].EndPosition, (Vec2{25, 0}));
}

TEST_F(Swipes, OnlyAfterReleaseMeasuresFromTheStart) {
    detector->detectSwipeOnlyAfterRelease = true;
    touches({{0, {0, 0}, TouchPhase::Began}});
    touches({{0, {100, 0}, TouchPhase::Moved}});
    // Neither move is heard, though both are past the threshold. The release at (100, 150) is
    // compared with (0, 0), so 150 upwards beats 100 to the right.
    touches({{0, {100, 80}, TouchPhase::Moved}});
    EXPECT_TRUE(heard.empty());
    touches({{0, {100, 150}, TouchPhase::Ended}});
    EXPECT_THAT(directions(), ElementsAre(D::Up));
    EXPECT_EQ(heard[0].EndPosition, (Vec2{0, 0}));
}

TEST_F(Swipes, FingersAreMeasuredInTheirOwnSlots) {
    // Fingers 0 and 1 each travel 40 from their own start. Finger 7 travels 300 and is still not
    // heard, so its id gets no slot.
    touches(
        {{0, {0, 0}, TouchPhase::Began}, {1, {500, 500}, TouchPhase::Began}, {7, {0, 0}, TouchPhase::Began}});
    touches({{0, {-40, 0}, TouchPhase::Moved},
             {1, {500, 460}, TouchPhase::Moved},
             {7, {300, 0}, TouchPhase::Moved}});
    EXPECT_THAT(directions(), ElementsAre(D::Left, D::Down));
}

TEST_F(Swipes, SetMinDistanceDividesAndZeroStopsSwipes) {
    detector->minDistance = 100;
    // 100 / 4 sets both thresholds to 25. After the 0 below, even a stroke of 5000 is not enough.
    detector->SetMinDistance(4);
    EXPECT_FLOAT_EQ(detector->minDistanceForSwipe, 25);
    EXPECT_FLOAT_EQ(detector->minDistanceForSwipeOnRelease, 25);
    detector->SetMinDistance(0);
    stroke({0, 0}, {5000, 0});
    EXPECT_TRUE(heard.empty());
}

TEST_F(Swipes, LoggerWritesEachSwipeEvenAfterItIsGone) {
    GameObject& o = object("Logger");
    o.addComponent<SwipeLogger>();
    stroke({0, 0}, {0, -50});
    o.destroy();
    // Runs a frame after the destroy, so the second stroke is played with the logger's object
    // gone.
    frames(1);
    stroke({0, 0}, {50, 0});
    EXPECT_THAT(logLines, ElementsAre("Swipe in Direction: Down", "Swipe in Direction: Right"));
}

}  // namespace
}  // namespace crease::test
