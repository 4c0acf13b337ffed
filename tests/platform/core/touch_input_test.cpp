// Fingers given one event at a time, as play scripts give them.
#include <gtest/gtest.h>

#include "platform/core/engine.h"

namespace carpark {
namespace {

constexpr float kDt = 1.0f / 60.0f;

struct TouchInputTest : ::testing::Test {
    Engine engine;
    Input& input = engine.input;

    std::vector<Touch> Next() {
        engine.Frame(kDt);
        return input.Touches();
    }
};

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

    input.PutTouch(0, TouchPhase::Moved, {130, 190});
    touches = Next();
    ASSERT_EQ(touches.size(), 1u);
    ExpectTouch(touches[0], 0, TouchPhase::Moved, {130, 190}, {30, -10});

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
    input.PutTouch(1, TouchPhase::Moved, {310, 120});
    auto touches = Next();
    ASSERT_EQ(touches.size(), 2u);
    ExpectTouch(touches[0], 1, TouchPhase::Moved, {310, 120}, {10, 20});
    ExpectTouch(touches[1], 0, TouchPhase::Stationary, {100, 100}, {});
    input.PutTouch(0, TouchPhase::Canceled, {100, 100});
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
    input.PutTouch(0, TouchPhase::Moved, {10, 5});
    input.PutTouch(0, TouchPhase::Moved, {20, 0});
    touches = Next();
    ASSERT_EQ(touches.size(), 1u);
    ExpectTouch(touches[0], 0, TouchPhase::Moved, {20, 0}, {15, -5});
}

TEST_F(TouchInputTest, FingersOfAWholeFrameSourceComeFirst) {
    input.PutTouch(5, TouchPhase::Began, {0, 0});
    Next();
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
    input.PutTouch(2, TouchPhase::Ended, {45, 55});
    EXPECT_FALSE(input.PutFingerPosition(2));
    Next();
    EXPECT_FALSE(input.PutFingerPosition(2));
}

}  // namespace
}  // namespace carpark
