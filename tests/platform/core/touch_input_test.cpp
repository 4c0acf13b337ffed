// Fingers given one event at a time, as play scripts give them.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

// GoogleTest builds a new fixture for each test, so no finger carries over from one test to the
// next. `engine` must be declared before `input`, which is bound to a member of it.
struct TouchInputTest : ::testing::Test {
    Engine engine;
    Input& input = engine.input;

    // Runs one whole frame, so events put since the last call land in it, and returns the touches
    // by value: a test can keep one frame's list while it runs another.
    std::vector<Touch> Next() {
        engine.Frame(kDt);
        return input.Touches();
    }
};

// `delta` is the movement since the position the previous frame reported, not since the previous
// event; it is zero for a finger that has just begun.
void ExpectTouch(const Touch& t, int id, TouchPhase phase, Vector2 position, Vector2 delta) {
    EXPECT_EQ(t.fingerId, id);
    EXPECT_EQ(t.phase, phase);
    EXPECT_EQ(t.position, position);
    EXPECT_EQ(t.deltaPosition, delta);
}

TEST_F(TouchInputTest, AFingerStaysDownStillUntilItEnds) {
    input.PutTouch(0, TouchPhase::Began, {100, 200});
    auto touches = Next();
    ASSERT_EQ(touches.size(), 1u);
    ExpectTouch(touches[0], 0, TouchPhase::Began, {100, 200}, {});

    touches = Next();  // no event: the finger holds still
    ASSERT_EQ(touches.size(), 1u);
    ExpectTouch(touches[0], 0, TouchPhase::Stationary, {100, 200}, {});

    // The delta follows from the last reported place: 130 - 100 = 30 and 190 - 200 = -10.
    input.PutTouch(0, TouchPhase::Moved, {130, 190});
    touches = Next();
    ASSERT_EQ(touches.size(), 1u);
    ExpectTouch(touches[0], 0, TouchPhase::Moved, {130, 190}, {30, -10});

    // The frame that takes the end still lists the finger, once; only the frame after it is empty.
    input.PutTouch(0, TouchPhase::Ended, {130, 190});
    touches = Next();
    ASSERT_EQ(touches.size(), 1u);
    ExpectTouch(touches[0], 0, TouchPhase::Ended, {130, 190}, {});
    EXPECT_TRUE(Next().empty());
}

TEST_F(TouchInputTest, TwoFingersEachKeepTheirOwnLastPosition) {
    input.PutTouch(0, TouchPhase::Began, {100, 100});
    input.PutTouch(1, TouchPhase::Began, {300, 100});
    ASSERT_EQ(Next().size(), 2u);
    // Only finger 1 gets an event, so it is listed ahead of finger 0, and its delta {10, 20} is
    // taken from its own {300, 100}.
    input.PutTouch(1, TouchPhase::Moved, {310, 120});
    auto touches = Next();
    ASSERT_EQ(touches.size(), 2u);
    ExpectTouch(touches[0], 1, TouchPhase::Moved, {310, 120}, {10, 20});
    ExpectTouch(touches[1], 0, TouchPhase::Stationary, {100, 100}, {});
    // A cancelled finger leaves as an ended one does: listed for one more frame, then gone.
    input.PutTouch(0, TouchPhase::Cancelled, {100, 100});
    input.PutTouch(1, TouchPhase::Ended, {310, 120});
    EXPECT_EQ(Next().size(), 2u);
    EXPECT_TRUE(Next().empty());
}

TEST_F(TouchInputTest, EventsBeforeOneFrameLandAsOne) {
    input.PutTouch(0, TouchPhase::Began, {0, 0});
    input.PutTouch(0, TouchPhase::Moved, {5, 5});  // a begin is never lost
    auto touches = Next();
    ASSERT_EQ(touches.size(), 1u);
    ExpectTouch(touches[0], 0, TouchPhase::Began, {5, 5}, {});
    // The two moves merge into one touch at the last position. Its delta spans both, from the {5,
    // 5} of the previous frame: 20 - 5 = 15 and 0 - 5 = -5.
    input.PutTouch(0, TouchPhase::Moved, {10, 5});
    input.PutTouch(0, TouchPhase::Moved, {20, 0});
    touches = Next();
    ASSERT_EQ(touches.size(), 1u);
    ExpectTouch(touches[0], 0, TouchPhase::Moved, {20, 0}, {15, -5});
}

// A frame lists the fingers given events in the order given, then those still down, by id.
TEST_F(TouchInputTest, FingersOutOfOrderKeepTheirPlacesAndTheirOrder) {
    auto ids = [](const std::vector<Touch>& touches) {
        std::vector<std::pair<int, TouchPhase>> out;
        for (const Touch& t : touches) out.emplace_back(t.fingerId, t.phase);
        return out;
    };
    using P = TouchPhase;
    // The ids are deliberately unsorted, so a list sorted by id would fail the check below.
    for (int id : {7, 3, 9, 1}) input.PutTouch(id, P::Began, {static_cast<float>(id), 0});
    EXPECT_EQ(ids(Next()),
              (std::vector<std::pair<int, P>>{{7, P::Began}, {3, P::Began}, {9, P::Began}, {1, P::Began}}));
    input.PutTouch(9, P::Moved, {9, 5});
    input.PutTouch(2, P::Began, {2, 0});
    input.PutTouch(3, P::Ended, {3, 0});
    EXPECT_EQ(ids(Next()), (std::vector<std::pair<int, P>>{
                               {9, P::Moved}, {2, P::Began}, {3, P::Ended}, {1, P::Stationary}, {7, P::Stationary}}));
    // With no events the order is purely by id: 3 has ended and dropped out, and 2 has taken its
    // place between 1 and 7.
    auto touches = Next();
    EXPECT_EQ(ids(touches), (std::vector<std::pair<int, P>>{
                                {1, P::Stationary}, {2, P::Stationary}, {7, P::Stationary}, {9, P::Stationary}}));
    ExpectTouch(touches[3], 9, P::Stationary, {9, 5}, {});
    // Finger 7 was last reported at {7, 0}, so the merged delta is {17 - 7, 4 - 0} = {10, 4}.
    input.PutTouch(7, P::Moved, {17, 0});
    input.PutTouch(7, P::Moved, {17, 4});
    touches = Next();
    ExpectTouch(touches[0], 7, P::Moved, {17, 4}, {10, 4});
    EXPECT_EQ(touches.size(), 4u);
}

TEST_F(TouchInputTest, FingersOfAWholeFrameSourceComeFirst) {
    input.PutTouch(5, TouchPhase::Began, {0, 0});
    // This frame uses up the Began, leaving finger 5 Stationary in the next one.
    Next();
    // A list set this way lasts for one frame, while a finger put by events stays until its own
    // end event.
    input.SetTouches({Touch{0, TouchPhase::Moved, {1, 1}, {1, 1}}});
    auto touches = Next();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].fingerId, 0);
    ExpectTouch(touches[1], 5, TouchPhase::Stationary, {0, 0}, {});
    touches = Next();  // the whole-frame source gave nothing this time
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].fingerId, 5);
}

TEST_F(TouchInputTest, AFingerIsFoundWhereItsLatestEventPutItWhileItIsDown) {
    EXPECT_FALSE(input.PutFingerPosition(2));
    input.PutTouch(2, TouchPhase::Began, {40, 50});
    EXPECT_EQ(input.PutFingerPosition(2), (Vector2{40, 50}));  // before the frame too
    Next();
    input.PutTouch(2, TouchPhase::Moved, {45, 55});
    EXPECT_EQ(input.PutFingerPosition(2), (Vector2{45, 55}));
    Next();
    Next();
    EXPECT_EQ(input.PutFingerPosition(2), (Vector2{45, 55}));
    // The position is gone as soon as the end is put, before the frame that reports the Ended
    // touch has run.
    input.PutTouch(2, TouchPhase::Ended, {45, 55});
    EXPECT_FALSE(input.PutFingerPosition(2));
    Next();
    EXPECT_FALSE(input.PutFingerPosition(2));
}

}  // namespace
}  // namespace carpark
